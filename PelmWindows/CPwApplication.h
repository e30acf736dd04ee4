#pragma once

#include <cstdint>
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

  // Redraws the screen at once, while a long task holds the main loop. With
  // nothing drawn yet, each request is only counted.
  void RedrawNow() { redrawCount++; }
  uint64_t Redraw_Count() const { return redrawCount; }

 private:
  CPwApplication();

  std::wstring messageBoxFont;
  uint64_t redrawCount = 0;
};
