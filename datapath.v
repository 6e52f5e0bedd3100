// A small datapath around the control ROM of mc_table.csv: an accumulator,
// an index register and the ALU between them. It decodes mc_rom's outputs
// by the names of mc_codes.vh, which
//   kelbro_verilog --codes mc_codes.vh mc_table.csv > mc_rom.v
// writes beside the ROM: the codes stay when the sheet is sorted or grows.
// Its localparams belong inside a module, so the file is included there.
module datapath (clk, opcode, step, operand, a, x);
    input           clk;
    input   [ 7:0]  opcode;
    input   [ 2:0]  step;
    input   [ 7:0]  operand;
    output  [ 7:0]  a;
    output  [ 7:0]  x;

`include "mc_codes.vh"

    reg     [ 7:0]  a = 8'd0;
    reg     [ 7:0]  x = 8'd0;
    wire    [ 1:0]  alu_op;
    wire            a_load;
    wire            x_load;
    reg     [ 7:0]  result;

    mc_rom rom (.opcode(opcode), .step(step), .ALU_OP(alu_op), .A_LOAD(a_load),
                .X_LOAD(x_load));

    always @ (*)
        case (alu_op)
            ALU_OP_MC_PASS_B: result = operand;
            ALU_OP_MC_ADD:    result = a + operand;
            ALU_OP_MC_INC:    result = x + 8'd1;
            default:          result = a;
        endcase

    always @ (posedge clk) begin
        if (a_load == A_LOAD_MC_LOAD) a <= result;
        if (x_load == X_LOAD_MC_LOAD) x <= result;
    end
endmodule
