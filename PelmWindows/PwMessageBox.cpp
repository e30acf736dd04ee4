/*
 * Shows a message box through the application when it is ready and through the platform otherwise.
 * The native path translates the type to the platform's buttons and its result back to the
 * toolkit's answer, so callers see the same numbers either way.
 */
#include "PelmWindows/PwMessageBox.h"

#include "PelmWindows/CPwApplication.h"
#include "core/Text_Encoding.h"
#include "platform/Message_Box.h"

namespace {

platform::Message_Box_Buttons Native_Buttons(const int32_t type) {
  switch (type) {
    case PW_MESSAGE_BOX_OK_CANCEL: return platform::Message_Box_Buttons::Ok_Cancel;
    case PW_MESSAGE_BOX_YES_NO: return platform::Message_Box_Buttons::Yes_No;
    // An unknown type gets a box with just OK.
    default: return platform::Message_Box_Buttons::Ok;
  }
}

int32_t Toolkit_Answer(const platform::Message_Box_Result result) {
  switch (result) {
    case platform::Message_Box_Result::Cancel: return PW_ANSWER_CANCEL;
    case platform::Message_Box_Result::Yes: return PW_ANSWER_YES;
    case platform::Message_Box_Result::No: return PW_ANSWER_NO;
    default: return PW_ANSWER_OK;
  }
}

}  // namespace

int32_t PwMessageBox(const std::wstring &title, const std::wstring &text, const int32_t type, const bool runIdle) {
  // Exists is asked first, so Instance is not called without an application.
  if (CPwApplication::Exists() && CPwApplication::Instance().IsInitialised()) {
    return CPwApplication::Instance().MessageBox(title, text, type, runIdle);
  }
  return PwNativeMessageBox(title, text, type);
}

int32_t PwNativeMessageBox(const std::wstring &title, const std::wstring &text, const int32_t type) {
  return Toolkit_Answer(
      platform::Show_Message_Box(Wide_To_Utf8(title), Wide_To_Utf8(text), Native_Buttons(type)));
}
