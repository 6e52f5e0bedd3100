// my own comment

localparam [1:0] ALU_MC_NOP = 2'd0;
localparam [1:0] ALU_MC_PASS = 2'd1;  // edited
  localparam   [1:0]   ALU_MC_INC=2'h2 ;
localparam [1:0] LOAD_MC_HOLD = 2'd2;
localparam [1:0] LOAD_MC_A = 2'b00;
localparam [1:0] LOAD_MC_X = 2'd1;
