-- Codes of the control fields of mc_table.csv, written by kelbro_verilog.
-- Every value keeps its code here from run to run: a code edited here is
-- pinned, and a value new to the table gets the lowest code still free.

library ieee;
use ieee.std_logic_1164.all;

package mc_codes is

  constant ALU_OP_MC_NOP : std_logic_vector(1 downto 0) := "00";
  constant ALU_OP_MC_PASS_B : std_logic_vector(1 downto 0) := "01";
  constant ALU_OP_MC_ADD : std_logic_vector(1 downto 0) := "10";
  constant ALU_OP_MC_INC : std_logic_vector(1 downto 0) := "11";

  constant A_LOAD_MC_HOLD : std_logic := '0';
  constant A_LOAD_MC_LOAD : std_logic := '1';

  constant X_LOAD_MC_HOLD : std_logic := '0';
  constant X_LOAD_MC_LOAD : std_logic := '1';

  constant ADDR_SRC_MC_PC : std_logic_vector(2 downto 0) := "000";
  constant ADDR_SRC_MC_ZP : std_logic_vector(2 downto 0) := "001";
  constant ADDR_SRC_MC_ABS : std_logic_vector(2 downto 0) := "010";
  constant ADDR_SRC_MC_SP : std_logic_vector(2 downto 0) := "011";
  constant ADDR_SRC_MC_VEC : std_logic_vector(2 downto 0) := "100";

  constant MEM_WR_MC_READ : std_logic := '0';
  constant MEM_WR_MC_WRITE : std_logic := '1';

  constant DATA_OUT_MC_NONE : std_logic_vector(2 downto 0) := "000";
  constant DATA_OUT_MC_A : std_logic_vector(2 downto 0) := "001";
  constant DATA_OUT_MC_PCH : std_logic_vector(2 downto 0) := "010";
  constant DATA_OUT_MC_PCL : std_logic_vector(2 downto 0) := "011";
  constant DATA_OUT_MC_P : std_logic_vector(2 downto 0) := "100";

  constant PC_OP_MC_HOLD : std_logic_vector(2 downto 0) := "000";
  constant PC_OP_MC_INC : std_logic_vector(2 downto 0) := "001";
  constant PC_OP_MC_LOAD_ABS : std_logic_vector(2 downto 0) := "010";
  constant PC_OP_MC_LOAD_STACK : std_logic_vector(2 downto 0) := "011";
  constant PC_OP_MC_LOAD_REL : std_logic_vector(2 downto 0) := "100";
  constant PC_OP_MC_LOAD_VEC : std_logic_vector(2 downto 0) := "101";

  constant SP_OP_MC_HOLD : std_logic_vector(1 downto 0) := "00";
  constant SP_OP_MC_DEC : std_logic_vector(1 downto 0) := "01";
  constant SP_OP_MC_INC : std_logic_vector(1 downto 0) := "10";

  constant FLAG_UPD_MC_NONE : std_logic_vector(1 downto 0) := "00";
  constant FLAG_UPD_MC_NZ : std_logic_vector(1 downto 0) := "01";
  constant FLAG_UPD_MC_BI : std_logic_vector(1 downto 0) := "10";

  constant SEQ_MC_STEP : std_logic := '0';
  constant SEQ_MC_FETCH : std_logic := '1';

end package mc_codes;
