#pragma once

#include <string>

// How profile and campaign code tells the player about a failure: a box with
// one OK button, title first. Until the front end installs the toolkit's box
// the platform's native box shows it (logged, not waited for, without a
// display). Tests install a recorder.
using Profile_Message_Box_Function = void (*)(const std::wstring &title, const std::wstring &text);

// Null restores the native box.
void Set_Profile_Message_Box(Profile_Message_Box_Function function);
void Show_Profile_Message_Box(const std::wstring &title, const std::wstring &text);
// Both texts are string-table keys, looked up now.
void Show_Profile_Message_Box_Keys(const char *titleKey, const char *textKey);
