#pragma once

#include "frontend/Retail_window.h"

#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class CPwLabel;
class Retail_button;

// A modal question of 400 by 190 pixels in the middle of the screen: a
// text over one or two buttons, the dialog grown at its first drawing
// (within the screen) when its text needs more. Its owner keeps it and may
// ask again.
class Retail_dialog : public Retail_window {
 public:
  // The buttons a dialog offers.
  static constexpr int32_t KIND_YES_NO = 0;
  static constexpr int32_t KIND_OK_CANCEL = 1;
  static constexpr int32_t KIND_OK = 2;

  Retail_dialog(int32_t kind, const std::wstring &text);

  void OnCreate() override;
  void OnDestroy() override;
  // The game skin's dialog frame.
  void DrawFrame(Draw_context &context) override;

  // Runs the dialog until a button is used: 1 for the first (Yes or OK), 0
  // for the second (No or Cancel). A loop that ends another way leaves the
  // result of the previous use, 0 on a dialog never answered.
  int32_t DoModal();

  int32_t Get_Kind() const { return kind; }
  int32_t Get_Result() const { return result; }
  // Null until the dialog is created; the second also when the kind has
  // only one button.
  Retail_button *Get_First_Button() const { return firstButton; }
  Retail_button *Get_Second_Button() const { return secondButton; }
  CPwLabel *Get_Text_Label() const { return textLabel; }

 protected:
  ~Retail_dialog() override = default;

 private:
  CPwLabel *Make_Line(const std::wstring &line);
  void Fit_To_Text(Draw_context &context);
  int32_t Accept(CPwWidget *sender);
  int32_t Decline(CPwWidget *sender);

  int32_t kind;
  std::wstring text;
  TPwCommand<Retail_dialog> acceptCommand;
  TPwCommand<Retail_dialog> declineCommand;
  Retail_button *firstButton = nullptr;
  Retail_button *secondButton = nullptr;
  CPwLabel *textLabel = nullptr;
  // The wrapped text's lines after the first, when it has more.
  std::vector<CPwLabel *> moreLines;
  // The screen width the dialog was last fitted to; 0 before.
  int32_t fittedScreenWidth = 0;
  int32_t result = 0;
};
