--addrbits 2
--databits 8
  --start_of_rom
old line
--varname x
--Start_Of_Rom here
--databits 16
stale
