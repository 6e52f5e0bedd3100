-- ROM
--addrbits 3   
--DATABITS 24	
	  --start_of_rom
	  -- trelm output.  Mon Dec 22 10:00:00 2025
	  when "000" =>  data <= "000000000000000000000000";  -- 0 = 0
	  --END_OF_ROM  
end