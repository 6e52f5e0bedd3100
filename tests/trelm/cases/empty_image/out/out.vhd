begin
    --start_of_rom
    -- trelm output.  Mon Dec 22 10:00:00 2025
    --end_of_rom
end
