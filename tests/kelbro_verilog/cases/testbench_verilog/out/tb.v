// Self-checking testbench of mc_rom, written by kelbro_verilog from table.csv.
// It drives all 2048 addresses {opcode, step}, compares every field with
// the value the table gives it there, prints the first 10 mismatches and
// their count, and fails when there is one.
module tb_mc_rom;
  reg  [7:0]  opcode;
  reg  [2:0]  step;
  wire [1:0]  got_ALU;
  wire        got_WR;
  reg  [2:0]  expected [0:2047];  // every field's code, the first field on top
  integer address;
  integer mismatches;

  mc_rom rom (.opcode(opcode), .step(step),
             .ALU(got_ALU),
             .WR(got_WR));

  function [7:0] hex_digit(input [3:0] digit);
    hex_digit = digit < 4'd10 ? 8'd48 + {4'd0, digit} : 8'd55 + {4'd0, digit};
  endfunction

  task show_address;
    $write("mismatch: address 0x%s (opcode $%s, step %0d) ",
           {hex_digit({1'b0, opcode[7:5]}), hex_digit(opcode[4:1]), hex_digit({opcode[0], step})},
           {hex_digit(opcode[7:4]), hex_digit(opcode[3:0])}, step);
  endtask

  task name_ALU(input [1:0] code);
    case (code)
      2'b00: $write("PASS");
      2'b01: $write("LOAD");
      2'b10: $write("ADD");
      2'b11: $write("INC");
      default: $write("?");
    endcase
  endtask

  task check_ALU(input [1:0] want);
    if (got_ALU !== want) begin
      mismatches = mismatches + 1;
      if (mismatches <= 10) begin
        show_address;
        $write("ALU expected ");
        name_ALU(want);
        $write(" (%b) got ", want);
        name_ALU(got_ALU);
        $display(" (%b)", got_ALU);
      end
    end
  endtask

  task name_WR(input [0:0] code);
    case (code)
      1'b0: $write("READ");
      1'b1: $write("WRITE");
      default: $write("?");
    endcase
  endtask

  task check_WR(input [0:0] want);
    if (got_WR !== want) begin
      mismatches = mismatches + 1;
      if (mismatches <= 10) begin
        show_address;
        $write("WR expected ");
        name_WR(want);
        $write(" (%b) got ", want);
        name_WR(got_WR);
        $display(" (%b)", got_WR);
      end
    end
  endtask

  initial begin
    for (address = 0; address < 2048; address = address + 1)
      expected[address] = 3'b000;
    expected[11'h408] = 3'b101;
    expected[11'h409] = 3'b110;
    expected[11'h549] = 3'b010;
    mismatches = 0;
    for (address = 0; address < 2048; address = address + 1) begin
      {opcode, step} = address[10:0];
      #1;
      check_ALU(expected[address][2:1]);
      check_WR(expected[address][0:0]);
    end
    if (mismatches == 1)
      $display("mc_rom: 2048 addresses checked, 1 mismatch");
    else
      $display("mc_rom: 2048 addresses checked, %0d mismatches", mismatches);
    if (mismatches != 0) $fatal(1, "mc_rom differs from its table");
    $finish;
  end
endmodule
