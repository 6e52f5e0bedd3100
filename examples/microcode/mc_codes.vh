// Codes of the control fields of mc_table.csv, written by kelbro_verilog.
// Every value keeps its code here from run to run: a code edited here is
// pinned, and a value new to the table gets the lowest code still free.

localparam [1:0] ALU_OP_MC_NOP = 2'd0;
localparam [1:0] ALU_OP_MC_PASS_B = 2'd1;
localparam [1:0] ALU_OP_MC_ADD = 2'd2;
localparam [1:0] ALU_OP_MC_INC = 2'd3;

localparam A_LOAD_MC_HOLD = 1'd0;
localparam A_LOAD_MC_LOAD = 1'd1;

localparam X_LOAD_MC_HOLD = 1'd0;
localparam X_LOAD_MC_LOAD = 1'd1;

localparam [2:0] ADDR_SRC_MC_PC = 3'd0;
localparam [2:0] ADDR_SRC_MC_ZP = 3'd1;
localparam [2:0] ADDR_SRC_MC_ABS = 3'd2;
localparam [2:0] ADDR_SRC_MC_SP = 3'd3;
localparam [2:0] ADDR_SRC_MC_VEC = 3'd4;

localparam MEM_WR_MC_READ = 1'd0;
localparam MEM_WR_MC_WRITE = 1'd1;

localparam [2:0] DATA_OUT_MC_NONE = 3'd0;
localparam [2:0] DATA_OUT_MC_A = 3'd1;
localparam [2:0] DATA_OUT_MC_PCH = 3'd2;
localparam [2:0] DATA_OUT_MC_PCL = 3'd3;
localparam [2:0] DATA_OUT_MC_P = 3'd4;

localparam [2:0] PC_OP_MC_HOLD = 3'd0;
localparam [2:0] PC_OP_MC_INC = 3'd1;
localparam [2:0] PC_OP_MC_LOAD_ABS = 3'd2;
localparam [2:0] PC_OP_MC_LOAD_STACK = 3'd3;
localparam [2:0] PC_OP_MC_LOAD_REL = 3'd4;
localparam [2:0] PC_OP_MC_LOAD_VEC = 3'd5;

localparam [1:0] SP_OP_MC_HOLD = 2'd0;
localparam [1:0] SP_OP_MC_DEC = 2'd1;
localparam [1:0] SP_OP_MC_INC = 2'd2;

localparam [1:0] FLAG_UPD_MC_NONE = 2'd0;
localparam [1:0] FLAG_UPD_MC_NZ = 2'd1;
localparam [1:0] FLAG_UPD_MC_BI = 2'd2;

localparam SEQ_MC_STEP = 1'd0;
localparam SEQ_MC_FETCH = 1'd1;
