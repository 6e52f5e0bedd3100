#include "microcode/framing.h"

namespace {

const char* const NOTICE[] = {
    "//--  Torvane-6502 Design Kit\n",
    "//--  Verilog Torvane-6502 Core\n",
    "//--  Copyright (c) the contributors to the Torvane-6502 project\n",
    "//--\n",
    "//--\n",
    "//--  Torvane-6502 Open Hardware Licence\n",
    "//--  TERMS AND CONDITIONS FOR USE, COPYING, DISTRIBUTION, AND MODIFICATION\n",
    "//--\n",
    "//--  1.  You may use, copy and distribute this core, in source form or\n",
    "//--      built into hardware, for any purpose and free of charge.\n",
    "//--  2.  You may modify this core and distribute the result under these\n",
    "//--      same terms, provided that it is clearly marked as modified.\n",
    "//--  3.  Every copy in source form keeps this notice, unchanged, at the\n",
    "//--      top of each of its files.\n",
    "//--  4.  The name of the project may not be used to promote a product\n",
    "//--      built with this core without prior written permission.\n",
    "//--  5.  This core is provided as is, without warranty of any kind; no\n",
    "//--      contributor is liable for any damage arising from its use.\n",
    "//--\n",
};

}  // namespace

void write_rule(std::FILE* out) { std::fwrite(RULE_LINE.data(), 1, RULE_LINE.size(), out); }

void write_notice_header(std::FILE* out) {
  write_rule(out);
  write_rule(out);
  for (const char* line : NOTICE) std::fputs(line, out);
  write_rule(out);
  write_rule(out);
  std::fputs("//--\n", out);
  write_rule(out);
  std::fputs("//--  Microcode Verilog file for 6502 CPU.  Created by kelbro_verilog.exe\n", out);
  write_rule(out);
  std::fputs("\n", out);
}
