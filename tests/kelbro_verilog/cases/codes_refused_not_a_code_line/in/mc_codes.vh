localparam [1:0] ALU_MC_NOP = 2'd0;
parameter ALU_MC_INC = 1;
