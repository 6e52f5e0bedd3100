-- Reads the ROM image byte by byte and checks that every address of the
-- filled ROM returns the image's little-endian word (a missing last byte
-- counts as zero).
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity rom_tb is
  generic (IMAGE : string := "rom.bin"; WORDS : natural := 256);
end rom_tb;

architecture sim of rom_tb is
  type byte_file is file of character;
  signal addr : std_logic_vector(7 downto 0);
  signal data : std_logic_vector(15 downto 0);
begin
  dut : entity work.rom port map (addr => addr, data => data);

  check : process
    file bytes : byte_file open read_mode is IMAGE;
    variable low, high : character;
    variable expected : std_logic_vector(15 downto 0);
    variable count : natural := 0;
  begin
    while not endfile(bytes) loop
      read(bytes, low);
      high := nul;
      if not endfile(bytes) then
        read(bytes, high);
      end if;
      expected := std_logic_vector(to_unsigned(character'pos(high), 8)) &
                  std_logic_vector(to_unsigned(character'pos(low), 8));
      addr <= std_logic_vector(to_unsigned(count, 8));
      wait for 1 ns;
      assert data = expected
        report "address " & integer'image(count) & " returns " &
               integer'image(to_integer(unsigned(data))) & ", the image holds " &
               integer'image(to_integer(unsigned(expected)))
        severity failure;
      count := count + 1;
    end loop;
    assert count = WORDS
      report "the image has " & integer'image(count) & " words" severity failure;
    report "checked " & integer'image(count) & " words";
    wait;
  end process;
end sim;
