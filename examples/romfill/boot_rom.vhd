-- Boot ROM of the Torvane-6502 test board: 16 words of 8 bits, filled by
-- trelm from boot.bin. Run trelm again after changing the image; the table
-- between the two markers is replaced.
library ieee;
use ieee.std_logic_1164.all;

entity boot_rom is
  port (
    addr : in  std_logic_vector(3 downto 0);
    q    : out std_logic_vector(7 downto 0));
end boot_rom;

architecture rtl of boot_rom is
begin
  --addrbits 4
  --databits 8
  --varname q
  process (addr)
  begin
    case addr is
      --start_of_rom
      --end_of_rom
      when others =>  q <= (others => '0');
    end case;
  end process;
end rtl;
