// Codes of the control fields of table.csv, written by kelbro_verilog.
// Every value keeps its code here from run to run: a code edited here is
// pinned, and a value new to the table gets the lowest code still free.

localparam [2:0] ALU_MC_NOP = 3'd0;
localparam [2:0] ALU_MC_PASS = 3'd2;
localparam [2:0] ALU_MC_INC = 3'd4;

localparam [1:0] LOAD_MC_HOLD = 2'd0;
localparam [1:0] LOAD_MC_A = 2'd1;
localparam [1:0] LOAD_MC_X = 2'd2;
