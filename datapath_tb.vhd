library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use work.mc_codes.all;

entity datapath_tb is
end entity datapath_tb;

architecture test of datapath_tb is
  signal alu_op : std_logic_vector(1 downto 0);
  signal result : unsigned(7 downto 0);
  constant a : unsigned(7 downto 0) := x"10";
  constant x : unsigned(7 downto 0) := x"05";
  constant operand : unsigned(7 downto 0) := x"42";
begin
  alu : entity work.datapath_alu port map (alu_op, a, x, operand, result);
  process
  begin
    alu_op <= ALU_OP_MC_PASS_B; wait for 1 ns;
    assert result = x"42" report "PASS_B gave " & integer'image(to_integer(result)) severity failure;
    alu_op <= ALU_OP_MC_ADD; wait for 1 ns;
    assert result = x"52" report "ADD gave " & integer'image(to_integer(result)) severity failure;
    alu_op <= ALU_OP_MC_INC; wait for 1 ns;
    assert result = x"06" report "INC gave " & integer'image(to_integer(result)) severity failure;
    alu_op <= ALU_OP_MC_NOP; wait for 1 ns;
    assert result = x"10" report "NOP gave " & integer'image(to_integer(result)) severity failure;
    report "datapath_alu decodes by name";
    wait;
  end process;
end architecture test;
