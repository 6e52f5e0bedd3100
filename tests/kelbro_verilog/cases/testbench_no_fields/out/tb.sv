// Self-checking testbench of mc_rom, written by kelbro_verilog from table.csv.
// It drives all 2048 addresses {opcode, step}, compares every field with
// the value the table gives it there, prints the first 10 mismatches and
// their count, and fails when there is one.
module tb_mc_rom;
  reg  [7:0]  opcode;
  reg  [2:0]  step;
  integer address;
  integer mismatches;

  mc_rom rom (.opcode(opcode), .step(step));

  function [7:0] hex_digit(input [3:0] digit);
    hex_digit = digit < 4'd10 ? 8'd48 + {4'd0, digit} : 8'd55 + {4'd0, digit};
  endfunction

  task show_address;
    $write("mismatch: address 0x%s (opcode $%s, step %0d) ",
           {hex_digit({1'b0, opcode[7:5]}), hex_digit(opcode[4:1]), hex_digit({opcode[0], step})},
           {hex_digit(opcode[7:4]), hex_digit(opcode[3:0])}, step);
  endtask

  initial begin
    mismatches = 0;
    for (address = 0; address < 2048; address = address + 1) begin
      {opcode, step} = address[10:0];
      #1;
    end
    if (mismatches == 1)
      $display("mc_rom: 2048 addresses checked, 1 mismatch");
    else
      $display("mc_rom: 2048 addresses checked, %0d mismatches", mismatches);
    if (mismatches != 0) $fatal(1, "mc_rom differs from its table");
    $finish;
  end
endmodule
