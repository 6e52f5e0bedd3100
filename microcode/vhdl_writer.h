// The control ROM as VHDL-93: one entity per control field, each a case
// table over the 11-bit address, then the entity mc_rom that joins them.
#pragma once

#include "microcode/catalogue.h"
#include "microcode/table.h"
#include "microcode/text_out.h"

// Writes the field entities and mc_rom of the checked table and its
// catalogue through `out`, and hands the text to out's stream. With a
// codes package (`package` not null) the value constants are that
// package's; without one, each field's architecture declares its own.
void write_vhdl(const microcode_table& table, const field_catalogue& catalogue, const char* package,
                text_out& out);

// The VHDL type of a field of `bits` bits, as the codes package types it:
// std_logic for one bit, else std_logic_vector(bits-1 downto 0).
void put_vhdl_type(text_out& out, int bits);
