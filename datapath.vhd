-- The ALU of the datapath of datapath.v, in VHDL: it decodes the ROM's
-- ALU_OP output by the names of the package mc_codes.vhd, which
--   kelbro_verilog --codes mc_codes.vhd mc_table.csv > mc_rom.v
-- writes beside the ROM: the codes stay when the sheet is sorted or grows.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.mc_codes.all;

entity datapath_alu is
  port (
    alu_op  : in  std_logic_vector(1 downto 0);
    a, x    : in  unsigned(7 downto 0);
    operand : in  unsigned(7 downto 0);
    result  : out unsigned(7 downto 0));
end entity datapath_alu;

architecture rtl of datapath_alu is
begin
  -- Package constants are no choices of a case statement in VHDL-93.
  result <= operand     when alu_op = ALU_OP_MC_PASS_B else
            a + operand when alu_op = ALU_OP_MC_ADD else
            x + 1       when alu_op = ALU_OP_MC_INC else
            a;
end architecture rtl;
