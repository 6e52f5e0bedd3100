architecture rtl of rom is
begin
  process (addr)
  begin
    case addr is
      --start_of_rom
      -- trelm output.  Thu Jan  1 00:00:00 2026
      when "0000000000000000" =>  data <= "00010010001101000101011001111000";  -- 0 = 12345678
      when "0000000000000001" =>  data <= "10011010101111001101111011110000";  -- 4 = 9ABCDEF0
      --end_of_rom
      when others =>  data <= (others => '0');
    end case;
  end process;
end rtl;
