#pragma once

#include "frontend/Retail_menu.h"

#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <string>

class CPwLabel;
class Retail_button;

// The standard screen of the front end: 620 by 460 pixels in the middle of
// the screen, a title, and OK and Cancel at the bottom. Cancel goes back;
// OK asks the screen and closes it when the screen agrees.
class Retail_menu_window : public Retail_menu {
 public:
  Retail_menu_window(Retail_front_end *frontEnd, const std::wstring &title);

  void OnCreate() override;
  void OnDestroy() override;

  // Non-zero closes the menu.
  virtual int32_t OK() = 0;

  // The OK button's command. Returns 1.
  int32_t On_OK_Clicked(CPwWidget *sender);
  // Shows or hides the button; a visible Cancel button then moves to the
  // middle.
  void Show_OK_Button(bool show);
  // Shows or hides the button; a visible OK button then moves to the middle.
  void Show_Cancel_Button(bool show);

  const std::wstring &Get_Title_Text() const { return titleText; }
  // Null until the window is created.
  Retail_button *Get_OK_Button() const { return okButton; }
  Retail_button *Get_Cancel_Button() const { return cancelButton; }
  CPwLabel *Get_Title_Label() const { return titleLabel; }

 protected:
  ~Retail_menu_window() override = default;

 private:
  Retail_button *okButton = nullptr;
  Retail_button *cancelButton = nullptr;
  std::wstring titleText;
  TPwCommand<Retail_menu_window> okCommand;
  CPwLabel *titleLabel = nullptr;
};
