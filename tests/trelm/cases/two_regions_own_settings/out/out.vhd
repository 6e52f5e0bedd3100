--addrbits 2
--databits 16
--varname a
--start_of_rom
-- trelm output.  Thu Jan  1 00:00:00 2026
when "00" =>  a <= "1010101111001101";  -- 0 = ABCD
when "01" =>  a <= "1110111100000000";  -- 2 = EF00
--end_of_rom
middle
 --start_of_rom
 -- trelm output.  Thu Jan  1 00:00:00 2026
 when "00" =>  b <= "10101011";  -- 0 = AB
 when "01" =>  b <= "11001101";  -- 1 = CD
 when "10" =>  b <= "11101111";  -- 2 = EF
--end_of_rom
