#include "core/Report_Error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace report_error_test {

TEST(Report_Error, ShowsTheFormattedTextInAReportBox) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const std::string longText(1500, 'x');
  const struct {
    std::string argument;
    std::string shown;
  } cases[] = {
      {"Quick", "[Report] Quick Save Aborted.\n"},
      // The text is UTF-8; bytes that are not show as U+FFFD.
      {"\xC3\x89t\xC3\xA9 \xE6\x88\x91", "[Report] \xC3\x89t\xC3\xA9 \xE6\x88\x91 Save Aborted.\n"},
      {"\xC9t", "[Report] \xEF\xBF\xBDt Save Aborted.\n"},
      // Cut to 1023 characters before the suffix is reached.
      {longText, "[Report] " + std::string(1023, 'x') + "\n"},
  };
  for (const auto &c : cases) {
    testing::internal::CaptureStderr();
    Report_Error("%s Save Aborted.", c.argument.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown);
  }
}

}  // namespace report_error_test
