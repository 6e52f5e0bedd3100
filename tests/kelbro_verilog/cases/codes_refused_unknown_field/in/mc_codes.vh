localparam [1:0] ALU_MC_NOP = 2'd0;
localparam [1:0] ALUX_MC_INC = 2'd1;
