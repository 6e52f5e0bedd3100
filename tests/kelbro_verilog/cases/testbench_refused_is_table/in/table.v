Mnemonic,Mode,Opcode,Clks,,,,,,,,,,Step,ALU,WR
Defaults,,,,,,,,,,,,,,PASS,READ
LDA,IMM,$A9,2,,,,,,,,,,0,,
,,,,,,,,,,,,,1,LOAD,
STA,"(IND,X)",81,6,,,,,,,,,,0,ADD,WRITE
,,,,,,,,,,,,,1,INC,
,,,,,,,,,,,,,1,ADD,
