-- Boot ROM of the example flow: 1 KiB at $FC00-$FFFF. The table between the
-- start and end lines is written by trelm from the assembled program; the
-- directive comments above it say how to read the image.
library ieee;
use ieee.std_logic_1164.all;

entity boot_rom is
  port (
    addr : in  std_logic_vector(9 downto 0);
    data : out std_logic_vector(7 downto 0)
  );
end entity boot_rom;

architecture table of boot_rom is
begin
  --addrbits 10
  --databits 8
  --varname data
  read_rom : process (addr)
  begin
    case addr is
      --start_of_rom
      --end_of_rom
      when others => data <= (others => 'X');
    end case;
  end process read_rom;
end architecture table;
