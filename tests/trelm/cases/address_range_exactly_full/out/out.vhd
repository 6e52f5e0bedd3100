--addrbits 2
--databits 8
--start_of_rom
-- trelm output.  Thu Jan  1 00:00:00 2026
when "00" =>  data <= "00000000";  -- 0 = 0
when "01" =>  data <= "00000001";  -- 1 = 1
when "10" =>  data <= "10000000";  -- 2 = 80
when "11" =>  data <= "11111111";  -- 3 = FF
--end_of_rom
