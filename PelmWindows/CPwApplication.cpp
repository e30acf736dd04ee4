#include "PelmWindows/CPwApplication.h"

#include "PelmWindows/PwMessageBox.h"
#include "core/Safe_Reference_Violation_Box.h"

namespace {

void Show_Violation_In_Toolkit(const std::wstring &title, const std::wstring &text) {
  CPwApplication::Instance().Set_Message_Box_Font(L"FONTS\\DROP_SHADOW_WHITE\\DROP_SHADOW_WHITE.FONT");
  PwMessageBox(title, text, PW_MESSAGE_BOX_OK, false);
}

}  // namespace

CPwApplication &CPwApplication::Instance() {
  static CPwApplication application;
  return application;
}

CPwApplication::CPwApplication() {
  Set_Safe_Reference_Violation_Box(Show_Violation_In_Toolkit);
}
