Mnemonic,Mode,Opcode,Clks,,,,,,,,,,Step,ALU,LOAD
Defaults,,,,,,,,,,,,,,NOP,HOLD
LDA,IMM,A9,2,,,,,,,,,,0,INC
,,,,,,,,,,,,,1,PASS,A
INX,IMP,E8,2,,,,,,,,,,0,INC,X
END
