#pragma once

#include <string>

// The wait a player sees while the joining machine connects, and the box
// that says why a connect failed. Keys are string-table keys.
class CDPConnectWaitCallback {
 public:
  virtual ~CDPConnectWaitCallback() = default;
  virtual void Open_Wait(const char *fontName, const char *textKey) = 0;
  // Called on every pass of the wait; false when the player cancelled.
  virtual bool Keep_Waiting() = 0;
  virtual void Close_Wait() = 0;
  // A box titled with titleKey: text when it is not empty, else the text of textKey.
  virtual void Show_Connect_Failure(const char *titleKey, const std::wstring &text, const char *textKey) = 0;
};
