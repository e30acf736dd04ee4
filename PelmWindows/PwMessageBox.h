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

// Shows a modal message box and returns the player's answer once it is
// closed. The box is drawn by the platform, which blocks until it closes, so
// the application's idle step cannot run meanwhile whatever runIdle asks;
// without a display the box is logged and answered with its default.
// Only the one-button type exists so far; any other type is shown as one.
int32_t PwMessageBox(const std::wstring &title, const std::wstring &text, int32_t type, bool runIdle);
