//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
//--  Torvane-6502 Design Kit
//--  Verilog Torvane-6502 Core
//--  Copyright (c) the contributors to the Torvane-6502 project
//--
//--
//--  Torvane-6502 Open Hardware Licence
//--  TERMS AND CONDITIONS FOR USE, COPYING, DISTRIBUTION, AND MODIFICATION
//--
//--  1.  You may use, copy and distribute this core, in source form or
//--      built into hardware, for any purpose and free of charge.
//--  2.  You may modify this core and distribute the result under these
//--      same terms, provided that it is clearly marked as modified.
//--  3.  Every copy in source form keeps this notice, unchanged, at the
//--      top of each of its files.
//--  4.  The name of the project may not be used to promote a product
//--      built with this core without prior written permission.
//--  5.  This core is provided as is, without warranty of any kind; no
//--      contributor is liable for any damage arising from its use.
//--
//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
//--
//----------------------------------------------------------------------------
//--  Microcode Verilog file for 6502 CPU.  Created by kelbro_verilog.exe
//----------------------------------------------------------------------------

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
// The top level rom
module mc_rom (opcode, step, ALU);

    input   [ 7:0]  opcode;
    input   [ 2:0]  step;
    output  [ 1:0]  ALU;
    wire    [ 1:0]  ALU;
    wire    [10:0]  addr;

  assign addr = {opcode, step} ;

  ALU_rom U00 (addr, ALU);

endmodule

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
module ALU_rom (addr, ALU);

input   [10:0]  addr;
output  [ 1:0]  ALU;
reg     [ 1:0]  ALU;

parameter ALU_MC_PASS                 = 8'h00;
parameter ALU_MC_LOAD                 = 8'h01;
parameter ALU_MC_ADD                  = 8'h02;

always @ (addr)
  case (addr)
    11'b10101001001 : ALU <= ALU_MC_LOAD;
    11'b10000001000 : ALU <= ALU_MC_ADD;
    default         : ALU <= ALU_MC_PASS;
  endcase

endmodule

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
//--,Torvane-6502 Opcode Summary
//--  
//--,Neumonic,Addr Mode,Opcode,Original Clks,Torvane-6502 Clks,Flags
//--,LDA,"IMM",$A9,2,2,
//--,STA,"(IND,X)",81,6,3,
//--,BRK,"IMP",$00,7,2,
//--,LDA,"IMM",$A9,2,1,
//--
//--
//----------------------------------------------------------------------------
//----------------------------------------------------------------------------


