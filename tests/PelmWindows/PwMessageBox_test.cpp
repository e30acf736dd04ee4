/*
 * Checks that a message box asked for before the application is initialised writes its title and
 * text to stderr and returns a fixed answer for its type.
 */
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/PwMessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace pwmessagebox_test {

TEST(PwMessageBox, BeforeInitTheNativeBoxLogsAndGivesItsDefaultAnswer) {
  // Another test in the same process may already have initialised the application, which would
  // rule out this path.
  if (CPwApplication::Exists() && CPwApplication::Instance().IsInitialised()) {
    GTEST_SKIP() << "needs a process whose application is not initialised yet";
  }
  // Keeps SDL from needing a real display.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  const struct {
    int32_t type;
    int32_t answer;
  } cases[] = {{PW_MESSAGE_BOX_OK, PW_ANSWER_OK},
               {PW_MESSAGE_BOX_OK_CANCEL, PW_ANSWER_OK},
               {PW_MESSAGE_BOX_YES_NO, PW_ANSWER_YES},
               {7, PW_ANSWER_OK}};
  for (const auto &c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(PwMessageBox(L"Caf\u00e9", L"Gr\u00fc\u00dfe \u2014 OK", c.type, true), c.answer) << c.type;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Caf\u00e9] Gr\u00fc\u00dfe \u2014 OK\n");
  }
}

}  // namespace pwmessagebox_test
