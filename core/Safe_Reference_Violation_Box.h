#pragma once

#include <string>

// Core comes before the widget toolkit, yet a safe-reference violation is
// shown in the toolkit's own message box. So core calls through this
// pointer: by default it shows the platform's plain message box, and the
// toolkit's application object installs its own box when it is created.
using Safe_Reference_Violation_Box = void (*)(const std::wstring &title, const std::wstring &text);

// Installs a box (null restores the platform one) and returns the previous one.
Safe_Reference_Violation_Box Set_Safe_Reference_Violation_Box(Safe_Reference_Violation_Box box);

// Shows the box modally; returns when the developer has closed it.
void Show_Safe_Reference_Violation(const std::wstring &title, const std::wstring &text);
