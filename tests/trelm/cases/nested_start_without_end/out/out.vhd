--addrbits 2
--databits 8
  --start_of_rom
  -- trelm output.  Mon Dec 22 10:00:00 2025
  when "00" =>  data <= "00000001";  -- 0 = 1
  when "01" =>  data <= "00000010";  -- 1 = 2
--Start_Of_Rom here
-- trelm output.  Mon Dec 22 10:00:00 2025
when "00" =>  x <= "00000001";  -- 0 = 1
when "01" =>  x <= "00000010";  -- 1 = 2
