#include "PelmWindows/PwMessageBox.h"

#include "core/Diagnostic_Trace.h"
#include "core/Text_Encoding.h"
#include "platform/Message_Box.h"

int32_t PwMessageBox(const std::wstring &title, const std::wstring &text, const int32_t type, const bool) {
  if (type != PW_MESSAGE_BOX_OK) {
    Diagnostic_Trace("PwMessageBox: box type %d is not known, shown with one OK button.\n", type);
  }
  platform::Show_Message_Box(Wide_To_Utf8(title), Wide_To_Utf8(text), platform::Message_Box_Buttons::Ok);
  return PW_ANSWER_OK;
}
