localparam [6:0] ALU_MC_NOP = 7'd64;
