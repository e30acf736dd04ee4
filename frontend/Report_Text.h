#pragma once

#include <string>

// A name or text for a program report line: UTF-8, with every control
// character (a peer's line break among them) shown as a blank, so that what
// players type can never start a report line of its own.
std::string Report_Text(const std::wstring &text);
