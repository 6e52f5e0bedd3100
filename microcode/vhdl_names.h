// What VHDL lets a name be: the rules for the names kelbro_verilog puts
// into VHDL, the codes package's and the VHDL ROM's.
#pragma once

#include "microcode/catalogue.h"
#include "microcode/table.h"

#include <string_view>

// The part of a name that VHDL needs besides what a Verilog identifier
// has: no "$", no doubled "_", none at either end.
bool fits_vhdl_name(std::string_view name);

// A VHDL identifier: a letter, then letters, digits and single
// underscores, none at the end; reserved words aside.
bool is_vhdl_identifier(std::string_view name);

// A reserved word of VHDL-93, or of VHDL-2008 (which has them all and
// more), in any case.
bool is_vhdl93_reserved(std::string_view name);
bool is_vhdl_reserved(std::string_view name);

// The names of the VHDL ROM: every field a VHDL identifier that is no
// reserved word and no name of the ROM itself, every value of the table a
// part of a constant's name. Returns 0, or 1 after the message of the
// first name that fails.
int check_vhdl_rom_names(const microcode_table& table, const field_catalogue& catalogue);
