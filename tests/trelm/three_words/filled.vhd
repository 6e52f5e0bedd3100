--addrbits 2
--databits 8
--start_of_rom
-- trelm output.  Thu Jan  1 00:00:00 2026
when "00" =>  data <= "00000001";  -- 0 = 1
when "01" =>  data <= "00000010";  -- 1 = 2
when "10" =>  data <= "00000011";  -- 2 = 3
--end_of_rom
end
