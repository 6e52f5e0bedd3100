#include "microcode/run.h"

#include "common/message.h"
#include "common/output.h"
#include "microcode/checks.h"
#include "microcode/summary_writer.h"
#include "microcode/testbench_file.h"
#include "microcode/testbench_writer.h"
#include "microcode/verilog_writer.h"
#include "microcode/vhdl_names.h"
#include "microcode/vhdl_writer.h"
#include "microcode/warnings.h"

#include <cstdio>

namespace {

// The notice, the table and, beside it, the codes of the codes file: the
// pins take their fields once the header is read, the catalogue takes the
// pins, and the constants are checked against the whole table.
int load_inputs(const kelbro_options& options, kelbro_run& run, code_pins* pins) {
  if (options.notice_path != nullptr && read_notice(options.notice_path, run.notice) != 0) return 1;
  if (pins == nullptr)
    return load_table(options.table_path, run.table, run.catalogue) != 0 ||
           (options.vhdl && check_vhdl_rom_names(run.table, run.catalogue) != 0);
  int fields;
  if (load_table_header(options.table_path, run.table, &fields) != 0) return 1;
  if (place_pins(run.table, fields, *pins) != 0) return 1;
  if (load_table_rows(run.table, fields, &pins->pinned, run.catalogue) != 0) return 1;
  if (options.prune) drop_unused_values(run.catalogue);
  if (options.vhdl && check_vhdl_rom_names(run.table, run.catalogue) != 0) return 1;
  return check_constants(run.table, run.catalogue, *pins);
}

// The warnings and notes of a run that read every input: after the outputs,
// or before them with --fatal-warnings or --locked, which may then stop
// the run. Returns the number of warnings.
int give_warnings(const kelbro_run& run, const code_pins* pins) {
  const int warnings = write_warnings(run.table, run.catalogue);
  return warnings + (pins != nullptr ? warn_about_codes(run.table, run.catalogue, *pins) : 0);
}

// The checks that may stop a run after its inputs were read, before any
// output: a warning with --fatal-warnings, a locked codes file that would
// change. The warnings and notes are given here when either applies.
int check_before_writing(const kelbro_options& options, kelbro_run& run, code_pins* pins) {
  const bool locked = pins != nullptr && options.locked;
  if (!options.fatal_warnings && !locked) return 0;
  const int warnings = give_warnings(run, pins);
  if (options.fatal_warnings && warnings > 0) return report_fatal_warnings(warnings);
  if (locked && codes_would_change(run.table, run.catalogue, *pins))
    return report_error(about_file(pins->pinned.path),
                        "'%s' is locked and would change; run without --locked to update it.",
                        shown_name(pins->pinned.path).text);
  return 0;
}

hdl_language language_of(const kelbro_options& options) {
  return options.vhdl ? hdl_language::vhdl : hdl_language::verilog;
}

// The ROM in its language on standard output: the notice, the field ROMs
// and mc_rom, the opcode summary.
int write_rom(const kelbro_options& options, kelbro_run& run, const code_pins* pins) {
  const hdl_language language = language_of(options);
  write_notice_header(stdout, options.notice_path != nullptr ? &run.notice : nullptr, language);
  run.text.file = stdout;
  run.text.used = 0;
  if (options.vhdl)
    write_vhdl(run.table, run.catalogue, pins != nullptr ? pins->package : nullptr, run.text);
  else
    write_verilog(run.table, run.catalogue, run.text);
  write_summary(run.table, run.catalogue, language, stdout);
  return finish_standard_output();
}

// The testbench, from the codes that the table gives every address.
int write_testbench_file(const kelbro_options& options, kelbro_run& run) {
  std::FILE* file = open_testbench(run.testbench);
  if (file == nullptr) return 1;
  fill_rom_words(run.table, run.catalogue, run.words);
  run.text.file = file;
  run.text.used = 0;
  write_testbench(run.table, run.catalogue, run.words, language_of(options), run.text);
  return commit_replacement(run.testbench);
}

// Nothing is written before every input has been read and checked.
int generate(const kelbro_options& options, kelbro_run& run, code_pins* pins) {
  if (load_inputs(options, run, pins) != 0) return exit_status(1);
  if (check_before_writing(options, run, pins) != 0) return exit_status(1);
  if (write_rom(options, run, pins) != 0) return 1;
  // The codes file and the testbench follow a complete output, so that a
  // failed run leaves them as they were.
  if (pins != nullptr && !options.locked && write_codes(run.table, run.catalogue, *pins) != 0)
    return exit_status(1);
  if (options.testbench_path != nullptr && write_testbench_file(options, run) != 0)
    return exit_status(1);
  if (!options.fatal_warnings && !options.locked) give_warnings(run, pins);  // outputs complete
  return 0;
}

}  // namespace

int run_kelbro(const kelbro_options& options, kelbro_run& run) {
  if (options.testbench_path != nullptr) {
    plan_testbench(options.testbench_path, run.testbench);
    if (check_testbench(options) != 0) return exit_status(1);
  }
  if (options.codes_path == nullptr) return generate(options, run, nullptr);
  // Read first, and locked until its new text is in place.
  int status = read_codes(options.codes_path, options.table_path, options.notice_path, run.codes);
  if (status == 0 && options.vhdl && run.codes.language == hdl_language::verilog)
    status = report_error(about_file(options.codes_path),
                          "the codes file '%s' is Verilog; --vhdl needs a .vhd or .vhdl one.",
                          shown_name(options.codes_path).text);
  if (status == 0 && options.locked && !run.codes.existed)
    status = report_error(about_file(options.codes_path),
                          "'%s' does not exist, and --locked never makes it.",
                          shown_name(options.codes_path).text);
  status = status != 0 ? exit_status(1) : generate(options, run, &run.codes);
  release_codes(run.codes);
  return status;
}
