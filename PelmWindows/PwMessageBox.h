#pragma once

#include <cstdint>
#include <string>

// Message box types and answers.
constexpr int32_t PW_MESSAGE_BOX_OK = 1;
constexpr int32_t PW_MESSAGE_BOX_OK_CANCEL = 2;
constexpr int32_t PW_MESSAGE_BOX_YES_NO = 3;
constexpr int32_t PW_ANSWER_OK = 1;
constexpr int32_t PW_ANSWER_YES = 2;
constexpr int32_t PW_ANSWER_NO = 3;
constexpr int32_t PW_ANSWER_CANCEL = 4;

// The modal message box of every subsystem: the application's own box,
// run in a nested loop (the game goes on when runIdle is true), answering
// 1 OK, 4 Cancel, 2 Yes or 3 No. Before the application is initialised the
// platform's native box shows it instead.
int32_t PwMessageBox(const std::wstring &title, const std::wstring &text, int32_t type, bool runIdle);

// The platform's box with the same types and answers. Without a display it
// logs the box and gives the first button's answer at once, so a headless
// run never blocks on it.
int32_t PwNativeMessageBox(const std::wstring &title, const std::wstring &text, int32_t type);
