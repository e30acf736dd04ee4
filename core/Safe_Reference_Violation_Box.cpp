/*
 * Routes violation messages through one replaceable function pointer, which starts as, and falls
 * back to, a box that converts both texts to UTF-8 for the platform.
 */
#include "core/Safe_Reference_Violation_Box.h"

#include "core/Text_Encoding.h"
#include "platform/Message_Box.h"

#include <utility>

namespace {

void Show_Platform_Box(const std::wstring &title, const std::wstring &text) {
  platform::Show_Message_Box(Wide_To_Utf8(title), Wide_To_Utf8(text), platform::Message_Box_Buttons::Ok);
}

Safe_Reference_Violation_Box currentBox = Show_Platform_Box;

}  // namespace

Safe_Reference_Violation_Box Set_Safe_Reference_Violation_Box(const Safe_Reference_Violation_Box box) {
  return std::exchange(currentBox, box != nullptr ? box : Show_Platform_Box);
}

void Show_Safe_Reference_Violation(const std::wstring &title, const std::wstring &text) {
  // currentBox is never null, as the setter swaps null for the default, so no check is needed.
  currentBox(title, text);
}
