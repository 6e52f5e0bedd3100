  --addrbits=2
  --databits:8
    case addr is
      --start-of-rom
      when others => data <= "00000000";
      --end-of-rom
    end case;
