-- Reads a ROM image byte by byte and checks that every address of a ROM
-- that trelm filled from it returns the image's word, in the byte order
-- given (a missing last byte counts as zero), and that the image has WORDS
-- words. The ROM is the entity work.rom with ports addr and data; the
-- check script names the entity under test in its place.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity rom_tb is
  generic (
    IMAGE        : string  := "image.bin";
    ADDRESS_BITS : natural := 8;
    WORD_BYTES   : natural := 2;
    BIG_ENDIAN   : boolean := false;
    WORDS        : natural := 256);
end rom_tb;

architecture sim of rom_tb is
  type byte_file is file of character;
  signal addr : std_logic_vector(ADDRESS_BITS - 1 downto 0);
  signal data : std_logic_vector(8 * WORD_BYTES - 1 downto 0);
begin
  dut : entity work.rom port map (addr => addr, data => data);

  check : process
    file bytes : byte_file open read_mode is IMAGE;
    variable byte : character;
    variable expected : std_logic_vector(8 * WORD_BYTES - 1 downto 0);
    variable at : natural;
    variable count : natural := 0;
  begin
    while not endfile(bytes) loop
      for i in 0 to WORD_BYTES - 1 loop
        byte := nul;
        if not endfile(bytes) then
          read(bytes, byte);
        end if;
        at := i;
        if BIG_ENDIAN then
          at := WORD_BYTES - 1 - i;
        end if;
        expected(8 * at + 7 downto 8 * at) := std_logic_vector(to_unsigned(character'pos(byte), 8));
      end loop;
      addr <= std_logic_vector(to_unsigned(count, ADDRESS_BITS));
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
