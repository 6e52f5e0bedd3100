architecture rtl of rom is
begin
  process (addr)
  begin
    case addr is
      --start_of_rom
      --end_of_rom
      when others =>  data <= (others => '0');
    end case;
  end process;
end rtl;
