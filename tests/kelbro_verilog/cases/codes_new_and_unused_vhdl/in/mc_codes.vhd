-- Codes of the control fields of table.csv, written by kelbro_verilog.
library ieee;
use ieee.std_logic_1164.all;

package mc_codes is
  constant ALU_MC_NOP : std_logic_vector(1 downto 0) := "00";
  constant ALU_MC_INC : std_logic_vector(1 downto 0) := "01";
  constant ALU_MC_LOAD : std_logic_vector(1 downto 0) := "11";
  constant LOAD_MC_HOLD : std_logic := '0';
  constant LOAD_MC_A : std_logic := '1';
end package mc_codes;
