-- Codes of the control fields of table.csv, written by kelbro_verilog.
-- Every value keeps its code here from run to run: a code edited here is
-- pinned, and a value new to the table gets the lowest code still free.

library ieee;
use ieee.std_logic_1164.all;

package mc_codes is

  constant ALU_MC_PASS : std_logic_vector(1 downto 0) := "00";
  constant ALU_MC_LOAD : std_logic_vector(1 downto 0) := "01";
  constant ALU_MC_ADD : std_logic_vector(1 downto 0) := "10";
  constant ALU_MC_INC : std_logic_vector(1 downto 0) := "11";

  constant WR_MC_READ : std_logic := '0';
  constant WR_MC_WRITE : std_logic := '1';

end package mc_codes;
