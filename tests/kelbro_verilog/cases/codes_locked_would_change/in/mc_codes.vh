localparam [2:0] ALU_MC_NOP = 3'd0;
localparam [2:0] ALU_MC_INC = 3'd4;
localparam [2:0] ALU_MC_LOAD = 3'd1;
localparam LOAD_MC_HOLD = 1'd0;
localparam LOAD_MC_A = 1'd1;
