#include "microcode/vhdl_names.h"

#include <gtest/gtest.h>

namespace {

struct name_case {
  const char* name;
  bool fits;
  bool reserved93;
  bool reserved;  // in VHDL-2008
};

// VHDL ignores case; VHDL-2008 reserves words that VHDL-93 does not.
TEST(VhdlNames, FitsAndReservedWords) {
  const name_case cases[] = {
      {"ALU_OP", true, false, false},
      {"NEXT", true, true, true},
      {"next", true, true, true},
      {"Bus", true, true, true},
      {"CONTEXT", true, false, true},
      {"protected", true, false, true},
      {"RESTRICT_GUARANTEE", true, false, true},
      {"LOAD_", false, false, false},
      {"_LOAD", false, false, false},
      {"A__B", false, false, false},
      {"A$B", false, false, false},
      {"", false, false, false},
      {"NEXTS", true, false, false},
  };
  for (const name_case& c : cases) {
    EXPECT_EQ(fits_vhdl_name(c.name), c.fits) << c.name;
    EXPECT_EQ(is_vhdl93_reserved(c.name), c.reserved93) << c.name;
    EXPECT_EQ(is_vhdl_reserved(c.name), c.reserved) << c.name;
  }
}

}  // namespace
