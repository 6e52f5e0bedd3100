module datapath_tb;
  reg clk = 0;
  reg [7:0] opcode, operand;
  reg [2:0] step;
  wire [7:0] a, x;
  integer s;
  datapath dp (clk, opcode, step, operand, a, x);
  task run(input [7:0] op, input integer steps);
    for (s = 0; s < steps; s = s + 1) begin
      opcode = op; step = s; #1 clk = 1; #1 clk = 0;
    end
  endtask
  initial begin
    operand = 8'h42;
    run(8'hA9, 2);  // LDA #$42
    run(8'hE8, 2);  // INX
    run(8'hE8, 2);
    $display("a=%h x=%h", a, x);
    $finish;
  end
endmodule
