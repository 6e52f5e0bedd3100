--addrbits 2
--databits 8
--start_of_rom
--end_of_rom
end
