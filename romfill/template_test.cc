#include "romfill/template.h"

#include "romfill/test_files.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct filled {
  int result;
  std::string text;
  std::string messages;
};

std::FILE* file_holding(const std::string& text) {
  std::FILE* file = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), file);
  std::rewind(file);
  return file;
}

// What the last fill worked in; too large for the stack.
template_input& last_input() {
  static template_input input;
  return input;
}

// Fills `template_text` from `image`, by default the two bytes 0x5A 0xC3.
filled fill(const std::string& template_text, const std::string& image = "\x5A\xC3") {
  std::string rom = scratch_path("template_test.bin");
  std::ofstream(rom, std::ios::binary) << image;
  std::FILE* in = file_holding(template_text);
  std::FILE* out = std::tmpfile();
  testing::internal::CaptureStdout();
  template_input& input = last_input();
  input.source_date = 0;  // the time line of 1970-01-01 00:00:00 UTC
  int result = fill_template(input, rom.c_str(), in, "t.vhd", out, "o.vhd");
  std::string messages = testing::internal::GetCapturedStdout();
  std::string text = read_all(out);
  std::fclose(in);
  std::fclose(out);
  return {result, text, messages};
}

TEST(FillTemplate, LinesOutsideRegionsAreTrimmedAndEndedByOneLineFeed) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"a", "a\n"},
      {"a \t\r\n\r\n  b  \n", "a\n\n  b\n"},
      {"x\v\f\n", "x\n"},
      // Lines of up to 255 characters are trimmed; a longer one is copied
      // whole, untrimmed, only the CR of its CR LF dropped.
      {std::string(255, 'a') + "\n", std::string(255, 'a') + "\n"},
      {std::string(254, 'a') + " \r\n", std::string(254, 'a') + "\n"},
      {std::string(255, 'a') + " \r\n", std::string(255, 'a') + " \n"},
      {std::string(256, 'a') + "\r\n", std::string(256, 'a') + "\n"},
      {std::string(300, 'b') + "\nc\n", std::string(300, 'b') + "\nc\n"},
      {std::string(250, 'd') + std::string(10, ' ') + "\r\n",
       std::string(250, 'd') + std::string(10, ' ') + "\n"},
      {"x\n" + std::string(70000, 'e') + "\r\r\n" + std::string(70000, 'f'),
       "x\n" + std::string(70000, 'e') + "\r\n" + std::string(70000, 'f') + "\n"},
      // Not a directive as first word: ordinary text; bad widths matter only at a start line.
      {"x --start_of_rom\n--addrbits 0\n--databits nine\n",
       "x --start_of_rom\n--addrbits 0\n--databits nine\n"},
  };
  for (const Case& c : cases) {
    filled f = fill(c.in);
    EXPECT_EQ(f.result, 0);
    EXPECT_EQ(f.messages, "");
    EXPECT_EQ(f.text, c.out) << c.in;
  }
}

const char* const WORD_8_BIG =
    "-- trelm output.  Thu Jan  1 00:00:00 1970\n"
    "when \"00\" =>  d <= \"01011010\";  -- 0 = 5A\n"
    "when \"01\" =>  d <= \"11000011\";  -- 1 = C3\n";

std::string indented(const std::string& lines, const std::string& indentation) {
  std::string text;
  for (std::size_t at = 0; at < lines.size();) {
    std::size_t end = lines.find('\n', at) + 1;
    text += indentation + lines.substr(at, end - at);
    at = end;
  }
  return text;
}

TEST(FillTemplate, DirectivesAndRegions) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"--addrbits 2\n--DataBits 8 ignored\n  --VARNAME "
       "d\n--start_of_rom\nold\n--end_of_rom\nafter\n",
       std::string("--addrbits 2\n--DataBits 8 ignored\n  --VARNAME d\n--start_of_rom\n") +
           WORD_8_BIG + "--end_of_rom\nafter\n"},
      // Directives inside a region take effect without being written.
      {"--start_of_rom  \r\n--addrbits 3\n--databits 16\n--little-endian\n--varname "
       "q\n--END_OF_ROM\n"
       "--start_of_rom\n--end_of_rom\n",
       "--start_of_rom\n-- trelm output.  Thu Jan  1 00:00:00 1970\n"
       "when \"0000000000000000\" =>  data <= \"01011010110000110000000000000000\";  -- 0 = "
       "5AC30000\n"
       "--END_OF_ROM\n--start_of_rom\n-- trelm output.  Thu Jan  1 00:00:00 1970\n"
       "when \"000\" =>  q <= \"1100001101011010\";  -- 0 = C35A\n--end_of_rom\n"},
      // An indented start line indents its table as it is.
      {"--addrbits 2\n--databits 8\n--varname d\n\t--start_of_rom\nold\n--end_of_rom\n",
       std::string("--addrbits 2\n--databits 8\n--varname d\n\t--start_of_rom\n") +
           indented(WORD_8_BIG, "\t") + "--end_of_rom\n"},
      // A byte-order mark counts only at the very start: before a later
      // directive it makes the line no directive.
      {"x\n\xEF\xBB\xBF--databits 8\n--start_of_rom\n--end_of_rom\n",
       "x\n\xEF\xBB\xBF--databits 8\n--start_of_rom\n-- trelm output.  Thu Jan  1 00:00:00 1970\n"
       "when \"0000000000000000\" =>  data <= \"01011010110000110000000000000000\";  -- 0 = "
       "5AC30000\n--end_of_rom\n"},
      // Only the first 255 bytes of a long line are looked at for a
      // directive; the whole line is written before its table.
      {"--addrbits 2 " + std::string(300, '-') + "\n--databits 8\n--varname d\n--start_of_rom " +
           std::string(300, 's') + "\r\nold\n--end_of_rom\n",
       "--addrbits 2 " + std::string(300, '-') + "\n--databits 8\n--varname d\n--start_of_rom " +
           std::string(300, 's') + "\n" + WORD_8_BIG + "--end_of_rom\n"},
      {"--start_of_rom\n" + std::string(70000, 'o') + "\n--end_of_rom\n",
       std::string("--start_of_rom\n") +
           "-- trelm output.  Thu Jan  1 00:00:00 1970\n"
           "when \"0000000000000000\" =>  data <= \"01011010110000110000000000000000\";  -- 0 = "
           "5AC30000\n--end_of_rom\n"},
      // A signal name of 127 characters fits.
      {"--varname " + std::string(127, 'n') + "\n", "--varname " + std::string(127, 'n') + "\n"},
  };
  for (const Case& c : cases) {
    filled f = fill(c.in);
    EXPECT_EQ(f.result, 0) << f.messages;
    EXPECT_EQ(f.text, c.out) << c.in;
  }
}

TEST(FillTemplate, DirectiveErrorsNameTheLine) {
  struct Case {
    std::string in, message;
  } cases[] = {
      {"--addrbits\n", "Error:  --addrbits without a value in line 1.\n"},
      {"a\n\n  --DATABITS \t\r\n", "Error:  --databits without a value in line 3.\n"},
      {"--start_of_rom\n--varname\n", "Error:  --varname without a value in line 2.\n"},
      {std::string(300, 'x') + "\n--addrbits\n", "Error:  --addrbits without a value in line 2.\n"},
      {"\n--varname " + std::string(128, 'n') + "\n",
       "Error:  signal name longer than 127 characters in line 2.\n"},
      {"--addrbits 1\n--start_of_rom\n", "Error:  addrbits is out of range (1).\n"},
      {"--addrbits 99999999999\n--start_of_rom\n",
       "Error:  addrbits is out of range (2147483647).\n"},
      {"--databits +8x\n--addrbits -2\n--start_of_rom\n",
       "Error:  addrbits is out of range (-2).\n"},
      // The value is its word alone: a vertical tab is a word, whose number
      // is 0, and the digits after it are the next word.
      {"--addrbits \v 16\n--start_of_rom\n", "Error:  addrbits is out of range (0).\n"},
      // A region left open would lose the rest of the template; the line
      // named is the start that opened it, and a misspelt end is pointed at.
      {"a\n--start_of_rom\nold\n",
       "Error:  --start_of_rom in line 2 has no --end_of_rom after it.\n"},
      // A start inside an open region: the lines between would be lost.
      {"a\n--start_of_rom\nold\n --start_of_rom x\nold\n--end_of_rom\n",
       "Error:  --start_of_rom in line 4 is inside the region opened in line 2 (its --end_of_rom "
       "is missing).\n"},
      {"--start_of_rom\n--end-of-rom\n--start_of_rom\n--end_of_rom\n",
       "Error:  --start_of_rom in line 3 is inside the region opened in line 1 (its --end_of_rom "
       "is missing) (line 2 has '--end-of-rom').\n"},
      {"--start_of_rom\n--end_of_rom\n--start_of_rom\n--end-of-rom\n--END-OF_ROM\n",
       "Error:  --start_of_rom in line 3 has no --end_of_rom after it (line 4 has "
       "'--end-of-rom').\n"},
  };
  for (const Case& c : cases) {
    filled f = fill(c.in);
    EXPECT_EQ(f.result, 1) << c.in;
    EXPECT_EQ(f.messages, c.message) << c.in;
  }
}

// Only text is a template: UTF-16, a zero byte anywhere (also far into a
// long line) and line ends of bare carriage returns are refused.
TEST(FillTemplate, OnlyTextIsATemplate) {
  const std::string utf16 = "Error:  't.vhd' is UTF-16 text; save it as UTF-8.\n";
  const std::string bare =
      "Error:  't.vhd' has line ends of bare CRs; save it with LF or CR LF "
      "line ends.\n";
  struct Case {
    std::string in, message;
  } cases[] = {
      {"\xFF\xFE-\0-\0\n\0", utf16},
      {"\xFE\xFF\0-\0-", utf16},
      {std::string("-\0-\0s\0\r\0\n\0", 10), utf16},
      {std::string("\0-\0-\0\n", 6), utf16},
      {std::string("\0\0\0\n", 4),
       "Error:  line 1: 't.vhd' holds a zero byte; it is no text template.\n"},
      {std::string("a\nb\n-- c\0d\n", 12),
       "Error:  line 3: 't.vhd' holds a zero byte; it is no text template.\n"},
      {"a\n" + std::string(70000, 'x') + std::string("\0\n", 2),
       "Error:  line 2: 't.vhd' holds a zero byte; it is no text template.\n"},
      {"library ieee;\r--start_of_rom\r--end_of_rom\r", bare},
      {"a\rb", bare},
      {"a\r", bare},
      {std::string(300, 'a') + "\r" + std::string(300, 'b') + "\n", bare},
  };
  for (const Case& c : cases) {
    filled f = fill(c.in);
    EXPECT_EQ(f.result, 1) << c.in;
    EXPECT_EQ(f.messages, c.message) << c.in;
  }
  // A carriage return after the first line feed is text, and CR LF ends lines.
  filled f = fill("a\r\nb\rc\r\n");
  EXPECT_EQ(f.result, 0) << f.messages;
  EXPECT_EQ(f.text, "a\nb\rc\n");
}

TEST(FillTemplate, SettingsStartAtTheirInitialValuesEveryRun) {
  EXPECT_EQ(fill("--addrbits 2\n--databits 8\n--varname d\n--little-endian\n").result, 0);
  filled f = fill("--start_of_rom\n");
  EXPECT_EQ(f.text,
            "--start_of_rom\n-- trelm output.  Thu Jan  1 00:00:00 1970\n"
            "when \"0000000000000000\" =>  data <= \"01011010110000110000000000000000\";  -- 0 = "
            "5AC30000\n");
}

}  // namespace

namespace {

// Warnings of a fill that succeeded: each line whose first word resembles a
// directive, in line order, and a template without a region.
TEST(FillTemplate, WarningsForMisspeltDirectives) {
  struct Case {
    std::string in, warnings;
  } cases[] = {
      {"--start-of-rom\n--addrbits=9\n  --databits:16 x\n--Big_Endian\n--END-of-rom\n",
       "t.vhd:1: warning: '--start-of-rom' is not a directive; did you mean --start_of_rom?\n"
       "t.vhd:2: warning: '--addrbits=9' is not a directive; did you mean --addrbits?\n"
       "t.vhd:3: warning: '--databits:16' is not a directive; did you mean --databits?\n"
       "t.vhd:4: warning: '--Big_Endian' is not a directive; did you mean --big-endian?\n"
       "t.vhd:5: warning: '--END-of-rom' is not a directive; did you mean --end_of_rom?\n"
       "t.vhd: warning: 't.vhd' has no --start_of_rom line; it was copied without a table.\n"},
      // Lines inside a region count too; true directives and comments do not.
      {"--databits 16\n--start_of_rom\n--varname=q\n--end_of_rom\n-- start_of_rom\n"
       "--start_of_romx\n",
       "t.vhd:3: warning: '--varname=q' is not a directive; did you mean --varname?\n"
       "t.vhd:6: warning: '--start_of_romx' is not a directive; did you mean --start_of_rom?\n"},
      {"--databits 16\n--Start_Of_Rom\n--END_OF_ROM\n", ""},
      // A misspelt end followed by the real one: the region ends there.
      {"--databits 16\n--start_of_rom\n--end-of-rom\n--end_of_rom\n",
       "t.vhd:3: warning: '--end-of-rom' is not a directive; did you mean --end_of_rom?\n"},
  };
  for (const Case& c : cases) {
    filled f = fill(c.in);
    ASSERT_EQ(f.result, 0) << f.messages;
    testing::internal::CaptureStderr();
    write_template_warnings(last_input(), scratch_path("template_test.bin").c_str(), "t.vhd",
                            "o.vhd");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings) << c.in;
  }
}

// A word right after "--" or a dash look-alike that is a directive's name
// but for two edits is warned with its hint; comments with a blank after
// the dashes are prose and are not.
TEST(FillTemplate, NearMissDirectives) {
  struct Case {
    const char* line;
    const char* hint;  // null: no warning
  } cases[] = {
      {"--littleendian", "--little-endian"},
      {"--little-endian;", "--little-endian"},
      {"\xE2\x80\x94little-endian", "--little-endian"},
      {"\xE2\x80\x93"
       "bigendian",
       "--big-endian"},
      {"\xE2\x88\x92varname q", "--varname"},
      {"--adrbits 2", "--addrbits"},
      {"--addrbit 2", "--addrbits"},
      {"--Start-Of-Rom.", "--start_of_rom"},
      {"--databus", "--databits"},  // an accepted false hint
      {"-- address bits of the ROM", nullptr},
      {"-- databus is 16 bits", nullptr},
      {"--", nullptr},
      {"------------------------------", nullptr},
      {"--TODO: the rest", nullptr},
      {"--addr", nullptr},
      {"-- little endian", nullptr},
      {"--little-endian", nullptr},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(fill(std::string(c.line) + "\n").result, 0) << c.line;
    testing::internal::CaptureStderr();
    write_template_warnings(last_input(), scratch_path("template_test.bin").c_str(), "t.vhd",
                            "o.vhd");
    std::string expected;
    if (c.hint != nullptr) {
      std::string word(c.line);
      word = word.substr(0, word.find(' '));
      expected =
          "t.vhd:1: warning: '" + word + "' is not a directive; did you mean " + c.hint + "?\n";
    }
    expected +=
        "t.vhd: warning: 't.vhd' has no --start_of_rom line; it was copied without a table.\n";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected) << c.line;
  }
}

// Settings that change nothing or not what they say, and an image that does
// not fill its last word, in line order; an empty image once, after them.
TEST(FillTemplate, WarningsOfSettingsAndImages) {
  filled f = fill(
      "--addrbits 9.5\n--databits 16bits\n--start_of_rom\n--end_of_rom\n--varname q\n"
      "--databits 8\n--start_of_rom\n--end_of_rom\n--big-endian\n--addrbits x4\n--Addrbits 4\n",
      "\x5A\xC3\x01");
  ASSERT_EQ(f.result, 0) << f.messages;
  const std::string image = scratch_path("template_test.bin");
  testing::internal::CaptureStderr();
  write_template_warnings(last_input(), scratch_path("template_test.bin").c_str(), "t.vhd",
                          "o.vhd");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "t.vhd:1: warning: --addrbits \"9.5\" is read as 9.\n"
            "t.vhd:2: warning: --databits \"16bits\" is read as 16.\n"
            "t.vhd:3: warning: '" +
                image +
                "' has 3 bytes, not a whole number of 2-byte words; the last word is padded "
                "with zeros.\n"
                "t.vhd:9: warning: --big-endian after the last region changes nothing.\n"
                "t.vhd:10: warning: --addrbits after the last region changes nothing.\n"
                "t.vhd:11: warning: --addrbits after the last region changes nothing.\n");
  ASSERT_EQ(
      fill("--databits 8\n--start_of_rom\n--end_of_rom\n--start_of_rom\n--end_of_rom\n", "\x01")
          .result,
      0);
  testing::internal::CaptureStderr();
  write_template_warnings(last_input(), scratch_path("template_test.bin").c_str(), "t.vhd",
                          "o.vhd");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_EQ(fill("--start_of_rom\n--end_of_rom\n--start_of_rom\n--end_of_rom\n", "").result, 0);
  testing::internal::CaptureStderr();
  write_template_warnings(last_input(), scratch_path("template_test.bin").c_str(), "t.vhd",
                          "o.vhd");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            image + ": warning: '" + image + "' is empty; the region holds no table.\n");
}

// The list keeps the first WARNINGS_MAX of them; later ones are not shown.
TEST(FillTemplate, AtMostAHundredMisspellingsAreKept) {
  std::string text, warnings;
  for (int line = 1; line <= WARNINGS_MAX + 1; ++line) {
    text += "--databits=" + std::to_string(line) + "\n";
    if (line <= WARNINGS_MAX)
      warnings += "t.vhd:" + std::to_string(line) +
                  ": warning: '--databits=" + std::to_string(line) +
                  "' is not a directive; did you mean --databits?\n";
  }
  ASSERT_EQ(fill(text).result, 0);
  testing::internal::CaptureStderr();
  write_template_warnings(last_input(), scratch_path("template_test.bin").c_str(), "t.vhd",
                          "o.vhd");
  EXPECT_EQ(
      testing::internal::GetCapturedStderr(),
      warnings +
          "t.vhd: warning: 't.vhd' has no --start_of_rom line; it was copied without a table.\n");
}

}  // namespace
