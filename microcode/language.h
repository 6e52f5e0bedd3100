// The two languages of the files kelbro_verilog writes: the control ROM,
// its testbench and the codes file are each Verilog or VHDL.
#pragma once

enum class hdl_language { verilog, vhdl };

// What starts a comment in the language.
constexpr const char* comment_mark(hdl_language language) {
  return language == hdl_language::vhdl ? "--" : "//";
}
