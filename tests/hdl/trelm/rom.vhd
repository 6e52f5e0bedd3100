-- A ROM of 256 words of 16 bits, filled by trelm from a little-endian image.
library ieee;
use ieee.std_logic_1164.all;

entity rom is
  port (
    addr : in  std_logic_vector(7 downto 0);
    data : out std_logic_vector(15 downto 0));
end rom;

architecture rtl of rom is
begin
  -- Settings for trelm:
  --addrbits 8
  --databits 16
  --little-endian
  --varname data
  process (addr)
  begin
    case addr is
      --start_of_rom
      when "00000000" =>  data <= "1111111111111111";  -- left from an earlier run
      --end_of_rom
      when others =>  data <= (others => 'X');
    end case;
  end process;
end rtl;
