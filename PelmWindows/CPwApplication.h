#pragma once

#include <string>

// The widget toolkit's application object, one per program, created on
// first use. Creating it routes the engine's safe-reference violations into
// the toolkit's own message box.
class CPwApplication {
 public:
  static CPwApplication &Instance();

  CPwApplication(const CPwApplication &) = delete;
  CPwApplication &operator=(const CPwApplication &) = delete;

  // The font file (a game file name) with which message boxes are drawn.
  const std::wstring &Message_Box_Font() const { return messageBoxFont; }
  void Set_Message_Box_Font(const std::wstring &fontFile) { messageBoxFont = fontFile; }

 private:
  CPwApplication();

  std::wstring messageBoxFont;
};
