// kelbro_verilog: writes the microcode table given on the command line as the
// Verilog control ROM of the core, followed by its opcode summary.
#include "common/command_line.h"
#include "common/files.h"
#include "common/message.h"
#include "common/output.h"
#include "microcode/catalogue.h"
#include "microcode/checks.h"
#include "microcode/codes.h"
#include "microcode/framing.h"
#include "microcode/summary_writer.h"
#include "microcode/table.h"
#include "microcode/text_out.h"
#include "microcode/verilog_writer.h"
#include "microcode/warnings.h"

#include <cstdio>
#include <cstring>
#include <iterator>

constexpr const char* USAGE = "Usage:\n   kelbro <infile>";
constexpr const char* HELP =
    "Usage:\n"
    "   kelbro [--codes FILE] [--notice FILE] <infile>\n"
    "  --codes FILE    also write the codes of every field's values to FILE\n"
    "                  (.vh, .svh, .v: Verilog localparams; .vhd, .vhdl: a VHDL\n"
    "                  package); the codes FILE lists stay from run to run\n"
    "  --notice FILE   FILE's lines in place of the notice at the top";

struct command_line {
  const char* codes_path;   // null without --codes
  const char* notice_path;  // null without --notice
  const char* table_path;
};

constexpr program_option OPTIONS[] = {{"--codes", true}, {"--notice", true}};

const char** option_of(const char* word, command_line& line) {
  if (std::strcmp(word, "--codes") == 0) return &line.codes_path;
  if (std::strcmp(word, "--notice") == 0) return &line.notice_path;
  return nullptr;
}

// [--codes FILE] [--notice FILE] TABLE, the options in either order, each
// once. False for anything else.
bool read_command_line(int argc, char** argv, command_line& line) {
  line = {nullptr, nullptr, nullptr};
  int i = 1;
  for (const char** option; i < argc && (option = option_of(argv[i], line)) != nullptr; i += 2) {
    if (*option != nullptr || i + 1 == argc) return false;  // given twice, or without its file
    *option = argv[i + 1];
  }
  if (i != argc - 1) return false;
  line.table_path = argv[i];
  return true;
}

// Reads every input and writes the outputs: the Verilog on standard
// output, then the codes file. Returns the exit status.
int generate(const command_line& line, notice_text& notice, code_pins* pins, microcode_table& table,
             field_catalogue& catalogue, text_out& verilog) {
  // Nothing is written before every input has been read and checked.
  if (line.notice_path != nullptr && read_notice(line.notice_path, notice) != 0)
    return exit_status(1);
  if (load_table(line.table_path, table, catalogue, pins) != 0) return exit_status(1);
  write_notice_header(stdout, line.notice_path != nullptr ? &notice : nullptr);
  write_verilog(table, catalogue, verilog);
  write_summary(table, catalogue, stdout);
  if (finish_standard_output() != 0) return 1;
  // The codes file follows a complete output, so that a failed run leaves it as it was.
  if (pins != nullptr && write_codes(table, catalogue, *pins) != 0) return exit_status(1);
  write_warnings(table, catalogue);  // once the outputs are complete
  if (pins != nullptr) warn_about_codes(table, catalogue, *pins);
  return 0;
}

int main(int argc, char** argv) {
  static argument_store arguments;  // large for a stack: the whole wide command line
  argv = take_arguments(argc, argv, arguments);
  guard_descriptors(argc, argv);
  if (argc == 2 && print_help_or_version(argv[1], HELP)) return exit_status(0);
  if (check_option_words(argc, argv, OPTIONS, std::size(OPTIONS), USAGE) != 0)
    return exit_status(1);
  command_line line;
  if (!read_command_line(argc, argv, line)) return exit_status(report_usage(USAGE));
  static notice_text notice;
  static code_pins codes;
  static microcode_table table;
  static field_catalogue catalogue;
  static text_out verilog = {stdout, 0, {}};
  if (line.codes_path == nullptr) return generate(line, notice, nullptr, table, catalogue, verilog);
  // Read first, and locked until its new text is in place.
  const int status = read_codes(line.codes_path, line.table_path, line.notice_path, codes) != 0
                         ? exit_status(1)
                         : generate(line, notice, &codes, table, catalogue, verilog);
  release_codes(codes);
  return status;
}
