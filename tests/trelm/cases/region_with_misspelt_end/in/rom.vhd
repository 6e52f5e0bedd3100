  --addrbits 2
  --databits 8
    case addr is
      --start_of_rom
      when others => data <= "00000000";
      --end-of-rom
    end case;
