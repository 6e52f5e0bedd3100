begin
    --start_of_rom
    --end_of_rom
end
