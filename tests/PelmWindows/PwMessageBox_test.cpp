#include "PelmWindows/PwMessageBox.h"
#include "core/Diagnostic_Trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

TEST(PwMessageBox, HeadlessBoxIsLoggedAndAnsweredOk) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  std::vector<std::string> traces;
  const Diagnostic_Sink previous =
      Set_Diagnostic_Sink([&traces](const std::string &text) { traces.push_back(text); });
  const struct {
    int32_t type;
    size_t traceCount;
  } cases[] = {{PW_MESSAGE_BOX_OK, 0}, {0, 1}, {7, 1}};
  for (const auto &c : cases) {
    traces.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(PwMessageBox(L"Caf\u00e9", L"Gr\u00fc\u00dfe \u2014 OK", c.type, true), PW_ANSWER_OK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[Caf\u00e9] Gr\u00fc\u00dfe \u2014 OK\n");
    EXPECT_EQ(traces.size(), c.traceCount) << c.type;
  }
  Set_Diagnostic_Sink(previous);
}
