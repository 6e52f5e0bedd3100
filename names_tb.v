module names_tb;
`include "mc_codes.vh"
  reg [7:0] opcode;
  reg [2:0] step;
  wire [2:0] ALU_OP;
  wire A_LOAD;
  wire X_LOAD;
  wire [2:0] ADDR_SRC;
  wire MEM_WR;
  wire [2:0] DATA_OUT;
  wire [2:0] PC_OP;
  wire [1:0] SP_OP;
  wire [1:0] FLAG_UPD;
  wire NEXT;
  integer a;
  mc_rom rom (opcode, step, ALU_OP, A_LOAD, X_LOAD, ADDR_SRC, MEM_WR, DATA_OUT, PC_OP, SP_OP, FLAG_UPD, NEXT);
  initial begin
    for (a = 0; a < 2048; a = a + 1) begin
      #1 {opcode, step} = a;
      #1 $write("%0d", a);
      if (ALU_OP == ALU_OP_MC_NOP) $write(" NOP"); else if (ALU_OP == ALU_OP_MC_PASS_B) $write(" PASS_B"); else if (ALU_OP == ALU_OP_MC_ADD) $write(" ADD"); else if (ALU_OP == ALU_OP_MC_INC) $write(" INC"); else if (ALU_OP == ALU_OP_MC_INK) $write(" INK"); else $write(" ?");
      if (A_LOAD == A_LOAD_MC_HOLD) $write(" HOLD"); else if (A_LOAD == A_LOAD_MC_LOAD) $write(" LOAD"); else $write(" ?");
      if (X_LOAD == X_LOAD_MC_HOLD) $write(" HOLD"); else if (X_LOAD == X_LOAD_MC_LOAD) $write(" LOAD"); else $write(" ?");
      if (ADDR_SRC == ADDR_SRC_MC_PC) $write(" PC"); else if (ADDR_SRC == ADDR_SRC_MC_ZP) $write(" ZP"); else if (ADDR_SRC == ADDR_SRC_MC_ABS) $write(" ABS"); else if (ADDR_SRC == ADDR_SRC_MC_SP) $write(" SP"); else if (ADDR_SRC == ADDR_SRC_MC_VEC) $write(" VEC"); else $write(" ?");
      if (MEM_WR == MEM_WR_MC_READ) $write(" READ"); else if (MEM_WR == MEM_WR_MC_WRITE) $write(" WRITE"); else $write(" ?");
      if (DATA_OUT == DATA_OUT_MC_NONE) $write(" NONE"); else if (DATA_OUT == DATA_OUT_MC_A) $write(" A"); else if (DATA_OUT == DATA_OUT_MC_PCH) $write(" PCH"); else if (DATA_OUT == DATA_OUT_MC_PCL) $write(" PCL"); else if (DATA_OUT == DATA_OUT_MC_P) $write(" P"); else $write(" ?");
      if (PC_OP == PC_OP_MC_HOLD) $write(" HOLD"); else if (PC_OP == PC_OP_MC_INC) $write(" INC"); else if (PC_OP == PC_OP_MC_LOAD_ABS) $write(" LOAD_ABS"); else if (PC_OP == PC_OP_MC_LOAD_STACK) $write(" LOAD_STACK"); else if (PC_OP == PC_OP_MC_LOAD_REL) $write(" LOAD_REL"); else if (PC_OP == PC_OP_MC_LOAD_VEC) $write(" LOAD_VEC"); else $write(" ?");
      if (SP_OP == SP_OP_MC_HOLD) $write(" HOLD"); else if (SP_OP == SP_OP_MC_DEC) $write(" DEC"); else if (SP_OP == SP_OP_MC_INC) $write(" INC"); else $write(" ?");
      if (FLAG_UPD == FLAG_UPD_MC_NONE) $write(" NONE"); else if (FLAG_UPD == FLAG_UPD_MC_NZ) $write(" NZ"); else if (FLAG_UPD == FLAG_UPD_MC_BI) $write(" BI"); else $write(" ?");
      if (NEXT == NEXT_MC_STEP) $write(" STEP"); else if (NEXT == NEXT_MC_FETCH) $write(" FETCH"); else $write(" ?");
      $write("\n");
    end
    $finish;
  end
endmodule
