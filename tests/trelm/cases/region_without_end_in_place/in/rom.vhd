architecture table of rom is
begin
  --addrbits 2
  --databits 8
  process (addr) begin
    case addr is
      --start_of_rom
      when others => data <= "00000000";
    end case;
  end process;
end architecture;
