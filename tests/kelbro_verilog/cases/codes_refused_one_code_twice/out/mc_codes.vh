localparam [1:0] ALU_MC_NOP = 2'd0;
localparam [1:0] ALU_MC_INC = 2'd1;
localparam [1:0] ALU_MC_PASS = 2'd1;
