#include "common/message.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

// The message header only declares this name and leaves the definition to each program, so the
// test supplies its own; it is the "tool" in the expected lines that concern no file.
const char PROGRAM_NAME[] = "tool";

namespace {

struct both_streams {
  std::string output, error;
};

template <typename Report>
both_streams captured(Report report) {
  // Both captures must start before the report runs and are read back only after it, otherwise
  // part of its text would be missed.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  report();
  both_streams streams;
  streams.output = testing::internal::GetCapturedStdout();
  streams.error = testing::internal::GetCapturedStderr();
  return streams;
}

// Each place is named in both forms of a failure: before the text on
// standard output, in front of it on standard error. A text that merely
// looks like a place stays text.
TEST(Message, AFailureOnBothStreamsInItsTwoForms) {
  struct {
    message_place place;
    const char* text;
    const char* output;
    const char* diagnostic;
  } cases[] = {
      {at_line("t.csv", 4), "the step is empty.", "line 4: the step is empty.",
       "t.csv:4: error: the step is empty."},
      {at_column("t.csv", 5, 3), "a quoted cell does not end.",
       "line 5, column 3: a quoted cell does not end.",
       "t.csv:5: error: column 3: a quoted cell does not end."},
      {at_line_of_file("c.vh", 2), "X_MC_Y names no field.",
       "line 2 of 'c.vh': X_MC_Y names no field.",
       "c.vh:2: error: line 2 of 'c.vh': X_MC_Y names no field."},
      {at_line_of_file_as_subject("c.vh", 2), "is no code line.",
       "line 2 of 'c.vh' is no code line.", "c.vh:2: error: line 2 of 'c.vh' is no code line."},
      {about_file("t.vhd", 7), "--varname without a value in line 7.",
       "--varname without a value in line 7.",
       "t.vhd:7: error: --varname without a value in line 7."},
      {about_file("x.log"), "No instructions to count.", "No instructions to count.",
       "x.log: error: No instructions to count."},
      {about_file("t.csv"), "line 4: as the text says it.", "line 4: as the text says it.",
       "t.csv: error: line 4: as the text says it."},
      {at_line("a\nb\x1b", 1), "named.", "line 1: named.", "a\\x0Ab\\x1B:1: error: named."},
      {at_line("d\x7f"
               "s\xed\xa0\x80"
               "\xc3\xa9",
               1),
       "named.", "line 1: named.", "d\\x7Fs\\xED\\xA0\\x80\xc3\xa9:1: error: named."},
      {at_line_of_file("\x1b.vh", 3), "shown.", "line 3 of '\\x1B.vh': shown.",
       "\\x1B.vh:3: error: line 3 of '\\x1B.vh': shown."},
      {ABOUT_PROGRAM, "SOURCE_DATE_EPOCH is no number.", "SOURCE_DATE_EPOCH is no number.",
       "tool: error: SOURCE_DATE_EPOCH is no number."},
  };
  for (const auto& c : cases) {
    both_streams streams = captured([&] { EXPECT_EQ(report_error(c.place, "%s", c.text), 1); });
    EXPECT_EQ(streams.output, std::string("Error:  ") + c.output + "\n");
    EXPECT_EQ(streams.error, std::string(c.diagnostic) + "\n");
  }
}

// Whether `text` is whole characters of UTF-8.
bool is_whole_utf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

// A message too long for one line is cut before a whole character, at
// every place the cut can fall in characters of two, three and four bytes.
TEST(Message, ALongLineIsCutBetweenCharacters) {
  for (const char* character : {"\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80"}) {
    for (std::size_t shift = 0; shift < 4; ++shift) {
      std::string text(shift, 'x');
      while (text.size() < MESSAGE_SIZE + 8) text += character;
      both_streams streams =
          captured([&] { report_error(about_file("t.csv"), "%s", text.c_str()); });
      for (const std::string& line : {streams.output, streams.error}) {
        ASSERT_LE(line.size(), MESSAGE_SIZE) << shift;
        ASSERT_EQ(line.substr(line.size() - 4), "...\n") << shift;
        EXPECT_TRUE(is_whole_utf8(line.substr(0, line.size() - 4)))
            << std::strlen(character) << "-byte characters, shifted by " << shift;
      }
    }
  }
}

TEST(Message, WarningsOnlyOnStandardError) {
  both_streams streams =
      captured([] { report_warning(nullptr, at_column("t.csv", 2, 9), "%s", "a slip."); });
  EXPECT_EQ(streams.output, "");
  EXPECT_EQ(streams.error, "t.csv:2: warning: column 9: a slip.\n");
}

TEST(Message, OpeningAndTemporaryFilesGiveTheReason) {
  both_streams streams = captured(
      [] { EXPECT_EQ(report_open_failure("absent.csv", ENOENT, "Error opening file."), 1); });
  EXPECT_EQ(streams.output, "Error opening file.\n");
  EXPECT_EQ(streams.error, "absent.csv: error: cannot open (No such file or directory)\n");
  streams = captured([] { EXPECT_EQ(report_temporary_file_failure(ENOSPC), 1); });
  EXPECT_EQ(streams.output, "Error opening temp file.\n");
  EXPECT_EQ(streams.error, "tool: error: cannot make a temporary file (No space left on device)\n");
  // The usage text goes to both streams unchanged, without "Error:", and gains only the final line
  // feed.
  streams = captured([] { EXPECT_EQ(report_usage("Usage:\n   tool <file>"), 1); });
  EXPECT_EQ(streams.output, "Usage:\n   tool <file>\n");
  EXPECT_EQ(streams.error, streams.output);
}

}  // namespace
