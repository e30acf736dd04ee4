/*
 * Checks how the application singleton comes into being and how it reports safe reference
 * violations before it is initialised. Both tests depend on state that lasts for the whole
 * process, so each skips itself when an earlier test has already changed that state.
 */
#include "PelmWindows/CPwApplication.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Safe_Reference_Target.h"
#include "core/Safe_Referencer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace cpwapplication_test {

namespace {

class Forgetful_Holder : public Safe_Referencer {
 public:
  // Releases nothing and passes every reason on as unknown, which is what triggers the report.
  bool Release_Safe_Reference(Safe_Reference_Target *, const int32_t reason) override {
    return Report_Unknown_Safe_Reference(reason);
  }
};

}  // namespace

TEST(CPwApplication, ShowsSafeReferenceViolationsNativelyBeforeInit) {
  // Has to come before the first use of Instance in this test, so that SDL finds the driver name
  // when it looks for one.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  CPwApplication &application = CPwApplication::Instance();
  EXPECT_EQ(&application, &CPwApplication::Instance());
  if (application.IsInitialised()) {
    GTEST_SKIP() << "needs a process whose application is not initialised yet";
  }
  application.Set_Message_Box_Font("FONTS\\PLAIN.FONT");

  Forgetful_Holder holder;
  Safe_Reference_Target target;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(holder.Release_Safe_Reference(&target, Safe_Reference_Reason_Table::REGISTERED_AS_CORPSE));
  const std::string shown = testing::internal::GetCapturedStderr();

  // Showing the violation has replaced the plain font set above.
  EXPECT_EQ(application.Message_Box_Font(), "FONTS\\DROP_SHADOW_WHITE\\DROP_SHADOW_WHITE.FONT");
  // A search backwards from position 0 can match only there, so this tests for a prefix.
  EXPECT_EQ(shown.rfind("[Safe Reference Violation] Safe Referencer did not release Safe Reference", 0), 0u)
      << shown;
  EXPECT_NE(shown.find("Reason for reference - 'Registered as Corpse'\n"), std::string::npos);
}

namespace {

class Shell_Application : public CPwApplication {
 public:
  uint32_t GetTime() override { return 42; }
};

}  // namespace

TEST(CPwApplication, TheShellsOwnApplicationBecomesTheSingletonWhenMadeFirst) {
  if (CPwApplication::Exists()) {
    GTEST_SKIP() << "needs a process without an application yet";
  }
  Shell_Application *const shell = new Shell_Application;
  EXPECT_EQ(&CPwApplication::Instance(), shell);
  EXPECT_EQ(CPwApplication::Instance().GetTime(), 42u);
  // Constructing another application while one exists leaves the singleton as it was; only
  // destroying the shell's clears it.
  CPwApplication *const second = new CPwApplication;
  EXPECT_EQ(&CPwApplication::Instance(), shell);
  second->Destroy();
  shell->Destroy();
  EXPECT_FALSE(CPwApplication::Exists());
}

}  // namespace cpwapplication_test
