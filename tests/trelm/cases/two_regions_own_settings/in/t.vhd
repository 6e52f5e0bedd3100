--addrbits 2
--databits 16
--varname a
--start_of_rom
--databits 8
--varname b
--end_of_rom
middle
 --start_of_rom
--end_of_rom
