// The rule line that frames every section of the output, and the notice
// header that opens it.
#pragma once

#include <cstdio>
#include <string_view>

// Two slashes and 76 hyphens.
constexpr std::string_view RULE_LINE =
    "//----------------------------------------------------------------------------\n";

void write_rule(std::FILE* out);
void write_notice_header(std::FILE* out);
