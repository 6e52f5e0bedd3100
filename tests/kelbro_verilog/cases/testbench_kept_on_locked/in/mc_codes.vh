// Codes
localparam [1:0] ALU_MC_PASS = 2'd0;
