begin
    --start_of_rom
    -- trelm output.  Thu Jan  1 00:00:00 2026
    --end_of_rom
end
