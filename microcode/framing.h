// The rule line that frames every section of the output, and the notice
// header that opens it.
#pragma once

#include <cstdio>

void write_rule(std::FILE* out);
void write_notice_header(std::FILE* out);
