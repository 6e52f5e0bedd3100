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
module mc_rom (opcode, step, ALU_OP, A_LOAD, X_LOAD, ADDR_SRC, MEM_WR, DATA_OUT, PC_OP, SP_OP, FLAG_UPD, SEQ);

    input   [ 7:0]  opcode;
    input   [ 2:0]  step;
    output  [ 1:0]  ALU_OP;
    wire    [ 1:0]  ALU_OP;
    output          A_LOAD;
    wire            A_LOAD;
    output          X_LOAD;
    wire            X_LOAD;
    output  [ 2:0]  ADDR_SRC;
    wire    [ 2:0]  ADDR_SRC;
    output          MEM_WR;
    wire            MEM_WR;
    output  [ 2:0]  DATA_OUT;
    wire    [ 2:0]  DATA_OUT;
    output  [ 2:0]  PC_OP;
    wire    [ 2:0]  PC_OP;
    output  [ 1:0]  SP_OP;
    wire    [ 1:0]  SP_OP;
    output  [ 1:0]  FLAG_UPD;
    wire    [ 1:0]  FLAG_UPD;
    output          SEQ;
    wire            SEQ;
    wire    [10:0]  addr;

  assign addr = {opcode, step} ;

  ALU_OP_rom U00 (addr, ALU_OP);
  A_LOAD_rom U01 (addr, A_LOAD);
  X_LOAD_rom U02 (addr, X_LOAD);
  ADDR_SRC_rom U03 (addr, ADDR_SRC);
  MEM_WR_rom U04 (addr, MEM_WR);
  DATA_OUT_rom U05 (addr, DATA_OUT);
  PC_OP_rom U06 (addr, PC_OP);
  SP_OP_rom U07 (addr, SP_OP);
  FLAG_UPD_rom U08 (addr, FLAG_UPD);
  SEQ_rom U09 (addr, SEQ);

endmodule

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
module ALU_OP_rom (addr, ALU_OP);

input   [10:0]  addr;
output  [ 1:0]  ALU_OP;
reg     [ 1:0]  ALU_OP;

parameter ALU_OP_MC_NOP                  = 8'h00;
parameter ALU_OP_MC_PASS_B               = 8'h01;
parameter ALU_OP_MC_ADD                  = 8'h02;
parameter ALU_OP_MC_INC                  = 8'h03;

always @ (addr)
  case (addr)
    11'b10101001001 : ALU_OP <= ALU_OP_MC_PASS_B;
    11'b10100101010 : ALU_OP <= ALU_OP_MC_PASS_B;
    11'b11010000010 : ALU_OP <= ALU_OP_MC_ADD;
    11'b11101000001 : ALU_OP <= ALU_OP_MC_INC;
    default         : ALU_OP <= ALU_OP_MC_NOP;
  endcase

endmodule

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
module A_LOAD_rom (addr, A_LOAD);

input   [10:0]  addr;
output          A_LOAD;
reg             A_LOAD;

parameter A_LOAD_MC_HOLD                 = 8'h00;
parameter A_LOAD_MC_LOAD                 = 8'h01;

always @ (addr)
  case (addr)
    11'b10101001001 : A_LOAD <= A_LOAD_MC_LOAD;
    11'b10100101010 : A_LOAD <= A_LOAD_MC_LOAD;
    default         : A_LOAD <= A_LOAD_MC_HOLD;
  endcase

endmodule

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
module X_LOAD_rom (addr, X_LOAD);

input   [10:0]  addr;
output          X_LOAD;
reg             X_LOAD;

parameter X_LOAD_MC_HOLD                 = 8'h00;
parameter X_LOAD_MC_LOAD                 = 8'h01;

always @ (addr)
  case (addr)
    11'b11101000001 : X_LOAD <= X_LOAD_MC_LOAD;
    default         : X_LOAD <= X_LOAD_MC_HOLD;
  endcase

endmodule

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
module ADDR_SRC_rom (addr, ADDR_SRC);

input   [10:0]  addr;
output  [ 2:0]  ADDR_SRC;
reg     [ 2:0]  ADDR_SRC;

parameter ADDR_SRC_MC_PC                   = 8'h00;
parameter ADDR_SRC_MC_ZP                   = 8'h01;
parameter ADDR_SRC_MC_ABS                  = 8'h02;
parameter ADDR_SRC_MC_SP                   = 8'h03;
parameter ADDR_SRC_MC_VEC                  = 8'h04;

always @ (addr)
  case (addr)
    11'b10101001001 : ADDR_SRC <= ADDR_SRC_MC_PC;
    11'b10100101010 : ADDR_SRC <= ADDR_SRC_MC_ZP;
    11'b10001101011 : ADDR_SRC <= ADDR_SRC_MC_ABS;
    11'b00100000010 : ADDR_SRC <= ADDR_SRC_MC_SP;
    11'b00100000011 : ADDR_SRC <= ADDR_SRC_MC_SP;
    11'b00100000100 : ADDR_SRC <= ADDR_SRC_MC_SP;
    11'b01100000010 : ADDR_SRC <= ADDR_SRC_MC_SP;
    11'b01100000011 : ADDR_SRC <= ADDR_SRC_MC_SP;
    11'b01100000100 : ADDR_SRC <= ADDR_SRC_MC_SP;
    11'b00000000010 : ADDR_SRC <= ADDR_SRC_MC_SP;
    11'b00000000011 : ADDR_SRC <= ADDR_SRC_MC_SP;
    11'b00000000100 : ADDR_SRC <= ADDR_SRC_MC_SP;
    11'b00000000101 : ADDR_SRC <= ADDR_SRC_MC_VEC;
    11'b00000000110 : ADDR_SRC <= ADDR_SRC_MC_VEC;
    default         : ADDR_SRC <= ADDR_SRC_MC_PC;
  endcase

endmodule

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
module MEM_WR_rom (addr, MEM_WR);

input   [10:0]  addr;
output          MEM_WR;
reg             MEM_WR;

parameter MEM_WR_MC_READ                 = 8'h00;
parameter MEM_WR_MC_WRITE                = 8'h01;

always @ (addr)
  case (addr)
    11'b10001101011 : MEM_WR <= MEM_WR_MC_WRITE;
    11'b00100000011 : MEM_WR <= MEM_WR_MC_WRITE;
    11'b00100000100 : MEM_WR <= MEM_WR_MC_WRITE;
    11'b00000000010 : MEM_WR <= MEM_WR_MC_WRITE;
    11'b00000000011 : MEM_WR <= MEM_WR_MC_WRITE;
    11'b00000000100 : MEM_WR <= MEM_WR_MC_WRITE;
    default         : MEM_WR <= MEM_WR_MC_READ;
  endcase

endmodule

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
module DATA_OUT_rom (addr, DATA_OUT);

input   [10:0]  addr;
output  [ 2:0]  DATA_OUT;
reg     [ 2:0]  DATA_OUT;

parameter DATA_OUT_MC_NONE                 = 8'h00;
parameter DATA_OUT_MC_A                    = 8'h01;
parameter DATA_OUT_MC_PCH                  = 8'h02;
parameter DATA_OUT_MC_PCL                  = 8'h03;
parameter DATA_OUT_MC_P                    = 8'h04;

always @ (addr)
  case (addr)
    11'b10001101011 : DATA_OUT <= DATA_OUT_MC_A;
    11'b00100000011 : DATA_OUT <= DATA_OUT_MC_PCH;
    11'b00100000100 : DATA_OUT <= DATA_OUT_MC_PCL;
    11'b00000000010 : DATA_OUT <= DATA_OUT_MC_PCH;
    11'b00000000011 : DATA_OUT <= DATA_OUT_MC_PCL;
    11'b00000000100 : DATA_OUT <= DATA_OUT_MC_P;
    default         : DATA_OUT <= DATA_OUT_MC_NONE;
  endcase

endmodule

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
module PC_OP_rom (addr, PC_OP);

input   [10:0]  addr;
output  [ 2:0]  PC_OP;
reg     [ 2:0]  PC_OP;

parameter PC_OP_MC_HOLD                 = 8'h00;
parameter PC_OP_MC_INC                  = 8'h01;
parameter PC_OP_MC_LOAD_ABS             = 8'h02;
parameter PC_OP_MC_LOAD_STACK           = 8'h03;
parameter PC_OP_MC_LOAD_REL             = 8'h04;
parameter PC_OP_MC_LOAD_VEC             = 8'h05;

always @ (addr)
  case (addr)
    11'b10101001000 : PC_OP <= PC_OP_MC_INC;
    11'b10101001001 : PC_OP <= PC_OP_MC_INC;
    11'b10100101000 : PC_OP <= PC_OP_MC_INC;
    11'b10100101001 : PC_OP <= PC_OP_MC_INC;
    11'b10001101000 : PC_OP <= PC_OP_MC_INC;
    11'b10001101001 : PC_OP <= PC_OP_MC_INC;
    11'b10001101010 : PC_OP <= PC_OP_MC_INC;
    11'b01001100000 : PC_OP <= PC_OP_MC_INC;
    11'b01001100001 : PC_OP <= PC_OP_MC_INC;
    11'b01001100010 : PC_OP <= PC_OP_MC_LOAD_ABS;
    11'b00100000000 : PC_OP <= PC_OP_MC_INC;
    11'b00100000001 : PC_OP <= PC_OP_MC_INC;
    11'b00100000101 : PC_OP <= PC_OP_MC_LOAD_ABS;
    11'b01100000000 : PC_OP <= PC_OP_MC_INC;
    11'b01100000100 : PC_OP <= PC_OP_MC_LOAD_STACK;
    11'b01100000101 : PC_OP <= PC_OP_MC_INC;
    11'b11010000000 : PC_OP <= PC_OP_MC_INC;
    11'b11010000001 : PC_OP <= PC_OP_MC_INC;
    11'b11010000010 : PC_OP <= PC_OP_MC_LOAD_REL;
    11'b11101000000 : PC_OP <= PC_OP_MC_INC;
    11'b11101010000 : PC_OP <= PC_OP_MC_INC;
    11'b00000000000 : PC_OP <= PC_OP_MC_INC;
    11'b00000000001 : PC_OP <= PC_OP_MC_INC;
    11'b00000000101 : PC_OP <= PC_OP_MC_LOAD_VEC;
    11'b00000000110 : PC_OP <= PC_OP_MC_LOAD_VEC;
    default         : PC_OP <= PC_OP_MC_HOLD;
  endcase

endmodule

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
module SP_OP_rom (addr, SP_OP);

input   [10:0]  addr;
output  [ 1:0]  SP_OP;
reg     [ 1:0]  SP_OP;

parameter SP_OP_MC_HOLD                 = 8'h00;
parameter SP_OP_MC_DEC                  = 8'h01;
parameter SP_OP_MC_INC                  = 8'h02;

always @ (addr)
  case (addr)
    11'b00100000011 : SP_OP <= SP_OP_MC_DEC;
    11'b00100000100 : SP_OP <= SP_OP_MC_DEC;
    11'b01100000010 : SP_OP <= SP_OP_MC_INC;
    11'b01100000011 : SP_OP <= SP_OP_MC_INC;
    11'b00000000010 : SP_OP <= SP_OP_MC_DEC;
    11'b00000000011 : SP_OP <= SP_OP_MC_DEC;
    11'b00000000100 : SP_OP <= SP_OP_MC_DEC;
    default         : SP_OP <= SP_OP_MC_HOLD;
  endcase

endmodule

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
module FLAG_UPD_rom (addr, FLAG_UPD);

input   [10:0]  addr;
output  [ 1:0]  FLAG_UPD;
reg     [ 1:0]  FLAG_UPD;

parameter FLAG_UPD_MC_NONE                 = 8'h00;
parameter FLAG_UPD_MC_NZ                   = 8'h01;
parameter FLAG_UPD_MC_BI                   = 8'h02;

always @ (addr)
  case (addr)
    11'b10101001001 : FLAG_UPD <= FLAG_UPD_MC_NZ;
    11'b10100101010 : FLAG_UPD <= FLAG_UPD_MC_NZ;
    11'b11101000001 : FLAG_UPD <= FLAG_UPD_MC_NZ;
    11'b00000000100 : FLAG_UPD <= FLAG_UPD_MC_BI;
    default         : FLAG_UPD <= FLAG_UPD_MC_NONE;
  endcase

endmodule

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
module SEQ_rom (addr, SEQ);

input   [10:0]  addr;
output          SEQ;
reg             SEQ;

parameter SEQ_MC_STEP                 = 8'h00;
parameter SEQ_MC_FETCH                = 8'h01;

always @ (addr)
  case (addr)
    11'b10101001001 : SEQ <= SEQ_MC_FETCH;
    11'b10100101010 : SEQ <= SEQ_MC_FETCH;
    11'b10001101011 : SEQ <= SEQ_MC_FETCH;
    11'b01001100010 : SEQ <= SEQ_MC_FETCH;
    11'b00100000101 : SEQ <= SEQ_MC_FETCH;
    11'b01100000101 : SEQ <= SEQ_MC_FETCH;
    11'b11010000010 : SEQ <= SEQ_MC_FETCH;
    11'b11101000001 : SEQ <= SEQ_MC_FETCH;
    11'b11101010001 : SEQ <= SEQ_MC_FETCH;
    11'b00000000110 : SEQ <= SEQ_MC_FETCH;
    default         : SEQ <= SEQ_MC_STEP;
  endcase

endmodule

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------

//----------------------------------------------------------------------------
//----------------------------------------------------------------------------
//--,Torvane-6502 Opcode Summary
//--  
//--,Neumonic,Addr Mode,Opcode,Original Clks,Torvane-6502 Clks,Flags
//--,LDA,"IMM",$A9,2,2,NZ
//--,LDA,"Z-PAGE",$A5,3,3,NZ
//--,STA,"ABS",$8D,4,4,
//--,JMP,"ABS",$4C,3,3,
//--,JSR,"ABS",$20,6,6,
//--,RTS,"IMP",$60,6,6,
//--,BNE,"REL",$D0,2*,3,
//--,INX,"IMP",$E8,2,2,NZ
//--,NOP,"IMP",$EA,2,2,
//--,BRK,"IMP",$00,7,7,BI
//--
//--
//----------------------------------------------------------------------------
//----------------------------------------------------------------------------


