--databits 16
--little-endian
--addrbits 4
--varname q
--start_of_rom
-- trelm output.  Thu Jan  1 00:00:00 2026
when "0000" =>  q <= "0000001000000001";  -- 0 = 201
when "0001" =>  q <= "0000010000000011";  -- 2 = 403
when "0010" =>  q <= "0000000000000101";  -- 4 = 5
--end_of_rom
