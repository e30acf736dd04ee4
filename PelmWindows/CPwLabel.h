#pragma once

#include <string>

// One line of text in a font, on a rectangle given in fractions of the
// screen. Until the toolkit draws widgets it keeps its state for whoever
// shows it.
class CPwLabel {
 public:
  struct Rect {
    float left;
    float top;
    float right;
    float bottom;
  };

  CPwLabel(const std::string &font, const Rect &rect) : font(font), rect(rect) {}

  void Set_Text(const std::wstring &newText) { text = newText; }
  void Show(bool show) { visible = show; }

  const std::wstring &Text() const { return text; }
  bool Is_Visible() const { return visible; }
  const std::string &Font() const { return font; }
  const Rect &Screen_Rect() const { return rect; }

 private:
  std::string font;
  Rect rect;
  std::wstring text;
  bool visible = false;
};
