// Reads the control ROM back through the constants of its codes file: the
// ALU operation of LDA #'s second step and of INX's first, as the table
// names them, whatever codes mc_codes.vh gives them.
module tb_codes;
`include "mc_codes.vh"
    reg  [7:0] opcode;
    reg  [2:0] step;
    wire [1:0] alu_op;

    mc_rom rom (.opcode(opcode), .step(step), .ALU_OP(alu_op));

    task expect_alu (input [7:0] op, input [2:0] s, input [1:0] code, input [8*8-1:0] name);
        begin
            opcode = op;
            step = s;
            #1;
            if (alu_op !== code) begin
                $display("mc_rom: opcode %h step %0d gives ALU_OP %0d, not %0s (%0d)", op, s,
                         alu_op, name, code);
                $fatal(1);
            end
        end
    endtask

    initial begin
        expect_alu(8'hA9, 3'd1, ALU_OP_MC_PASS_B, "PASS_B");
        expect_alu(8'hE8, 3'd1, ALU_OP_MC_INC, "INC");
        $display("mc_rom: ALU_OP of LDA # and INX read back as mc_codes.vh names them");
        $finish;
    end
endmodule
