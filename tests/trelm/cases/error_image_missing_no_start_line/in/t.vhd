library ieee;  
--addrbits 0
--databits 12	

   
x --start_of_rom
end;	 