// The warnings of a fill, kept in its template_input while the template is
// read and written once the filled text is in place (write_template_warnings
// of template.h).
#pragma once

#include "common/message.h"
#include "romfill/template.h"

// Keeps a warning about line `line` of the template; after the first
// WARNINGS_MAX, the rest are not kept. `after_last_region`: a directive
// that a later region would make count.
KIT_PRINTF_FORMAT(4, 5)
void add_warning(template_input& input, int line, bool after_last_region, const char* format, ...);

// A region makes the directives above it count: they are no longer after
// the last region.
void drop_warnings_after_last_region(template_input& input);
