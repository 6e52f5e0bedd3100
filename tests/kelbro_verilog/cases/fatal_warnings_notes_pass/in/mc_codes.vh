// Codes of the control fields of table.csv, written by kelbro_verilog.
// Every value keeps its code here from run to run: a code edited here is
// pinned, and a value new to the table gets the lowest code still free.

localparam [1:0] ALU_MC_NOP = 2'd0;
localparam [1:0] ALU_MC_INC = 2'd1;
localparam [1:0] ALU_MC_PASS = 2'd2;

localparam [1:0] LOAD_MC_HOLD = 2'd0;
localparam [1:0] LOAD_MC_A = 2'd1;
