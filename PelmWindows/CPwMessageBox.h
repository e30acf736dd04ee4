#pragma once

#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPwButton;

// A modal window with a wrapped text and one or two buttons, shown through
// the application's MessageBox: 400 by 190 pixels, grown at its first
// drawing (within the screen) when its text needs more.
class CPwMessageBox : public CPwWindow {
 public:
  static constexpr uint32_t ID_LOW = 0x029C49DF;
  static constexpr uint32_t ID_HIGH = 0x782FEFF9;

  // A text's width in pixels with the box's font.
  using Measure = std::function<float(const std::wstring &text)>;

  CPwMessageBox();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  // Remembered for the buttons.
  void SetFont(const std::string &fontName, bool recursive) override;
  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;
  // Places the buttons by the type.
  void Layout() override;
  // A box closed other than by its buttons answers 3.
  void OnShow() override;
  // Ends the box's modal loop.
  int32_t Close(CPwWidget *sender) override;
  // Enter answers with the first button; Esc with the second, or the only
  // one.
  void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
  virtual int32_t OnButton1(CPwWidget *sender);
  virtual int32_t OnButton2(CPwWidget *sender);

  void SetText(const std::wstring &newText);
  void SetCaptions(const std::wstring &ok, const std::wstring &cancel, const std::wstring &yes,
                   const std::wstring &no);
  // 1 OK, 2 OK/Cancel, 3 Yes/No; another type only lays the box out.
  void SetType(int32_t newType);

  // The text in lines no wider than the maximum, broken at spaces. A word
  // wider than the maximum stands alone after an empty line.
  static std::vector<std::wstring> Wrap_Text(const std::wstring &text, int32_t maximumWidth,
                                             const Measure &measure);

  int32_t GetType() const { return type; }
  int32_t GetResult() const { return result; }
  const std::wstring &GetText() const { return text; }
  const std::vector<std::wstring> &GetLines() const { return lines; }
  CPwButton *GetButton1() const { return button1; }
  CPwButton *GetButton2() const { return button2; }

 protected:
  ~CPwMessageBox() override;

 private:
  void Draw_Lines(Draw_context &context);
  void Fit_To_Text(Draw_context &context);

  CPwButton *button1;
  CPwButton *button2;
  TPwCommand<CPwMessageBox> *command1;
  TPwCommand<CPwMessageBox> *command2;
  int32_t type = 0;
  int32_t result = 3;
  float boxWidth = 400.0f;
  float boxHeight = 190.0f;
  float buttonHeight = 35.0f;
  float buttonWidth = 150.0f;
  float buttonMargin = 25.0f;
  float textTop = 30.0f;
  float lineSpacing = 5.0f;
  // Room kept clear between the last line and the buttons: a font draws its
  // letters below the top of the line it measures.
  float textBottomMargin = 10.0f;
  std::string fontName;
  std::wstring okCaption;
  std::wstring cancelCaption;
  std::wstring yesCaption;
  std::wstring noCaption;
  std::wstring text;
  bool textChanged = false;
  std::vector<std::wstring> lines;
};
