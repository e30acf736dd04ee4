#include "PelmWindows/CPwApplication.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Safe_Reference_Target.h"
#include "core/Safe_Referencer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class Forgetful_Holder : public Safe_Referencer {
 public:
  bool Release_Safe_Reference(Safe_Reference_Target *, const int32_t reason) override {
    return Report_Unknown_Safe_Reference(reason);
  }
};

}  // namespace

TEST(CPwApplication, ShowsSafeReferenceViolationsNativelyBeforeInit) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  CPwApplication &application = CPwApplication::Instance();
  EXPECT_EQ(&application, &CPwApplication::Instance());
  ASSERT_FALSE(application.IsInitialised());
  application.Set_Message_Box_Font("FONTS\\PLAIN.FONT");

  Forgetful_Holder holder;
  Safe_Reference_Target target;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(holder.Release_Safe_Reference(&target, Safe_Reference_Reason_Table::REGISTERED_AS_CORPSE));
  const std::string shown = testing::internal::GetCapturedStderr();

  EXPECT_EQ(application.Message_Box_Font(), "FONTS\\DROP_SHADOW_WHITE\\DROP_SHADOW_WHITE.FONT");
  EXPECT_EQ(shown.rfind("[Safe Reference Violation] Safe Referencer did not release Safe Reference", 0), 0u)
      << shown;
  EXPECT_NE(shown.find("Reason for reference - 'Registered as Corpse'\n"), std::string::npos);
}
