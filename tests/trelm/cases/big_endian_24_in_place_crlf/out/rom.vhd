-- ROM
--addrbits 3
--DATABITS 24
	  --start_of_rom
	  -- trelm output.  Thu Jan  1 00:00:00 2026
	  when "000" =>  data <= "000000010000001000000011";  -- 0 = 10203
	  when "001" =>  data <= "111111111110111011011101";  -- 3 = FFEEDD
	  when "010" =>  data <= "011111110000000000000000";  -- 6 = 7F0000
	  --END_OF_ROM
end
