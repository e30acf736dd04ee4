/*
 * Sends each failure notice through one replaceable function pointer, which starts as the native
 * box, so callers need not know what displays it.
 */
#include "players/Profile_Message_Box.h"

#include "core/CStringTable.h"
#include "core/Text_Encoding.h"
#include "platform/Message_Box.h"

namespace {

void Show_Native_Box(const std::wstring &title, const std::wstring &text) {
  platform::Show_Message_Box(Wide_To_Utf8(title), Wide_To_Utf8(text), platform::Message_Box_Buttons::Ok);
}

// Not null at any time: the setter puts the native box in place of null, so calls need no check.
Profile_Message_Box_Function installedBox = Show_Native_Box;

}  // namespace

void Set_Profile_Message_Box(const Profile_Message_Box_Function function) {
  installedBox = function != nullptr ? function : Show_Native_Box;
}

void Show_Profile_Message_Box(const std::wstring &title, const std::wstring &text) { installedBox(title, text); }

void Show_Profile_Message_Box_Keys(const char *const titleKey, const char *const textKey) {
  CStringTable &table = Global_String_Table();
  Show_Profile_Message_Box(table.LookupNarrow(titleKey), table.LookupNarrow(textKey));
}
