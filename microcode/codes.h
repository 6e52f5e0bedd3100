// The codes file (--codes FILE): every field's values with their codes, for
// a datapath to include, as Verilog localparams (.vh, .svh, .v) or as a
// VHDL package of constants (.vhd, .vhdl). Once written, it pins the codes:
// the next run reads it first, and every value it lists keeps its code.
// codes_read.cc reads the file, codes_check.cc checks its constants against
// the table, codes_write.cc writes its new text in either language.
#pragma once

#include "common/files.h"
#include "common/replacement.h"
#include "microcode/catalogue.h"
#include "microcode/language.h"
#include "microcode/table.h"

#include <cstddef>
#include <string_view>

// A text saved by a Windows editor may start with one; it is kept.
constexpr const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";
constexpr std::size_t BYTE_ORDER_MARK_LENGTH = sizeof BYTE_ORDER_MARK - 1;

constexpr std::size_t CODES_LINE_SIZE = 8192;  // a heading that names a table of PATH_SIZE

// The whole text of a codes file, written into memory before it is
// compared with the file and, when it differs, put in its place.
constexpr std::size_t CODES_TEXT_SIZE = PINS_MAX * (CONSTANT_SIZE + 96) + 4096;

// Runs at once on one codes file take turns: the file is locked from its
// reading until its new text is in place, and a run that waited reads the
// text that the one before it put there.
struct code_pins {
  pinned_codes pinned;  // with the file's path
  hdl_language language;
  char package[CONSTANT_SIZE];  // VHDL: the base of the file's name
  bool existed;                 // the file was there and was read
  bool byte_order_mark;         // its text starts with one (a Windows editor saved it), kept
  replacement file;             // the file, open and locked while it existed
  line_reader reader;
  char line[CODES_LINE_SIZE];
  char text[CODES_TEXT_SIZE];
  std::size_t text_length;
};

// Takes the language from the file's name and, when the file exists,
// locks it and reads its codes. Returns 0, or 1 after the message of a name
// that gives no language or no package, of a file that is no regular file
// or is another file of the run (standard output, the table at
// `table_path`, the notice at `notice_path`, which may be null), or of a
// line that is no code line of the program. release_codes ends the lock,
// on every path.
int read_codes(const char* path, const char* table_path, const char* notice_path, code_pins& pins);
void release_codes(code_pins& pins);

// Splits every code's constant into the table's field and value. Returns
// 0, or 1 after the message of a constant that names no field.
int place_pins(const microcode_table& table, int field_count, code_pins& pins);

// The checks of a catalogue whose codes go into the file: every constant a
// name of the file's language, and no two constants of one name.
int check_constants(const microcode_table& table, const field_catalogue& catalogue,
                    const code_pins& pins);

// Writes the file's new text into `pins.text`, and puts it in place of the
// file when it differs from the file's text, as common/replacement.h puts
// a new text in place (a new file only where no other run made one
// meanwhile). Returns 0, or 1 after the message of a failure; the file is
// then as it was.
int write_codes(const microcode_table& table, const field_catalogue& catalogue, code_pins& pins);

// Whether the file's codes differ from what `table` gives them, its
// comment lines aside (the heading names the table as the run spelt it):
// what a locked codes file must not do. Writes the new text into
// `pins.text`.
bool codes_would_change(const microcode_table& table, const field_catalogue& catalogue,
                        code_pins& pins);

// Notes the values that the file did not list (they took the lowest free
// code: what the user asked for) and those dropped with --prune, and warns
// of those it lists that the table no longer uses (how a renamed value
// shows). Returns the number of warnings.
int warn_about_codes(const microcode_table& table, const field_catalogue& catalogue,
                     const code_pins& pins);
