-- Reads every address of boot_rom and compares the word with the image,
-- given as one hexadecimal byte a line in the file named by `image_hex`.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;
use std.textio.all;

entity tb_boot_rom is
  generic (image_hex : string := "fib.hex");
end entity tb_boot_rom;

architecture check of tb_boot_rom is
  constant WORDS : natural := 1024;
  signal addr : std_logic_vector(9 downto 0);
  signal data : std_logic_vector(7 downto 0);
begin
  rom : entity work.boot_rom port map (addr => addr, data => data);

  sweep : process
    file image : text open read_mode is image_hex;
    variable image_line, out_line : line;
    variable expected : std_logic_vector(7 downto 0);
    variable reset_low : std_logic_vector(7 downto 0);
  begin
    for i in 0 to WORDS - 1 loop
      assert not endfile(image) report "image shorter than the ROM" severity failure;
      readline(image, image_line);
      hread(image_line, expected);
      addr <= std_logic_vector(to_unsigned(i, addr'length));
      wait for 1 ns;
      assert data = expected
        report "word " & integer'image(i) & " reads " & to_hstring(data) &
               ", the image holds " & to_hstring(expected)
        severity failure;
      if i = WORDS - 4 then
        reset_low := data;
      end if;
      if i = WORDS - 3 then
        write(out_line, string'("boot_rom: ") & integer'image(WORDS) &
              " words read back as in the image; reset vector $" &
              to_hstring(data) & to_hstring(reset_low));
        writeline(output, out_line);
      end if;
    end loop;
    assert endfile(image) report "image longer than the ROM" severity failure;
    wait;
  end process sweep;
end architecture check;
