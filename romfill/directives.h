// The directives of a template (--addrbits, --start_of_rom, ...) and the
// spelling rules by which a word is taken for one, or seen to resemble one
// that it is not: dashes and underscores swapped, a value joined by '=' or
// ':', a dash a word processor made, a near miss of the name.
#pragma once

#include <string_view>

// The directive that `word` is, as its name is spelt (case ignored), or
// null.
const char* directive_named(std::string_view word);

// The directive that `word` resembles without being it: spelt with '-' and
// '_' swapped, joined to its value by '=' or ':', or a near miss of its
// name (at most two edits) right after a dash. Null when there is none.
const char* resembled_directive(std::string_view word);
