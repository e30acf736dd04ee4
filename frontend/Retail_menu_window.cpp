/*
 * Lays out a fixed-size titled window with an OK and a Cancel button and leaves the decision
 * behind OK to the derived screen. OnCreate makes the label and the buttons, and places the window
 * and buttons by distances from the centre. A click on OK runs On_OK_Clicked, which calls the
 * derived OK and pops the menu on a non-zero answer; a click on Cancel runs the inherited back
 * command.
 */
#include "frontend/Retail_menu_window.h"

#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Retail_button.h"

#include "PelmWindows/CPwLabel.h"
#include "frontend/Language_Strings.h"

namespace {

// The window, the buttons and the centred single button, in pixels from
// the screen's centre.
constexpr int32_t MENU_HALF_WIDTH = 310;
constexpr int32_t MENU_HALF_HEIGHT = 230;
constexpr int32_t MENU_BUTTON_TOP = 185;
constexpr int32_t MENU_BUTTON_BOTTOM = 220;
// Each button is 150 pixels wide, from -155 to -5 and from 5 to 155, which leaves a gap of 10
// around the centre line.
constexpr int32_t OK_LEFT = -155;
constexpr int32_t OK_RIGHT = -5;
constexpr int32_t CANCEL_LEFT = 5;
constexpr int32_t CANCEL_RIGHT = 155;
constexpr int32_t CENTRED_HALF_WIDTH = 80;

Retail_button *Menu_Make_Button(CPwWidget &parent, const char *captionKey, CPwCommand *command, int32_t left,
                                int32_t right) {
  Retail_button *const button = new Retail_button;
  button->SetText(Language_Strings().LookupNarrow(captionKey));
  button->AddCommand(PW_EVENT_CLICK, command);
  button->SetLeft(left, CPwWidget::EDGE_FROM_CENTRE);
  button->SetTop(MENU_BUTTON_TOP, CPwWidget::EDGE_FROM_CENTRE);
  button->SetRight(right, CPwWidget::EDGE_FROM_CENTRE);
  button->SetBottom(MENU_BUTTON_BOTTOM, CPwWidget::EDGE_FROM_CENTRE);
  button->Show(true);
  parent.AddChild(button);
  button->SetSkin(Retail_window::Get_Game_Skin(), false);
  return button;
}

// Only the side edges move: the button becomes 160 pixels wide, from -80 to 80, and keeps its row.
void Centre(Retail_button &button) {
  button.SetLeft(-CENTRED_HALF_WIDTH, CPwWidget::EDGE_FROM_CENTRE);
  button.SetRight(CENTRED_HALF_WIDTH, CPwWidget::EDGE_FROM_CENTRE);
}

}  // namespace

Retail_menu_window::Retail_menu_window(Retail_front_end *const frontEnd, const std::wstring &title)
    : Retail_menu(frontEnd), titleText(title), okCommand(this, &Retail_menu_window::On_OK_Clicked, this) {}

void Retail_menu_window::OnCreate() {
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();

  titleLabel = new CPwLabel;
  titleLabel->SetFont(morpheus_50, false);
  titleLabel->SetRectValues(0.0f, 0.05f, 1.0f, 0.092f);
  AddChild(titleLabel);
  titleLabel->Show(true);
  titleLabel->SetSkin(Get_Game_Skin(), false);
  titleLabel->text = titleText;
  titleLabel->horizontalAlignment = CPwLabel::ALIGN_CENTRE;

  SetLeft(-MENU_HALF_WIDTH, EDGE_FROM_CENTRE);
  SetTop(-MENU_HALF_HEIGHT, EDGE_FROM_CENTRE);
  SetRight(MENU_HALF_WIDTH, EDGE_FROM_CENTRE);
  SetBottom(MENU_HALF_HEIGHT, EDGE_FROM_CENTRE);

  okButton = Menu_Make_Button(*this, "DIALOG_OK_BUTTON", &okCommand, OK_LEFT, OK_RIGHT);
  cancelButton = Menu_Make_Button(*this, "DIALOG_CANCEL_BUTTON", Get_Back_Command(), CANCEL_LEFT, CANCEL_RIGHT);
}

void Retail_menu_window::OnDestroy() {
  if (IsCreated()) {
    Destroy_Widget(okButton);
    Destroy_Widget(cancelButton);
    Destroy_Widget(titleLabel);
  }
  Retail_menu::OnDestroy();
}

int32_t Retail_menu_window::On_OK_Clicked(CPwWidget *) {
  // OK must return zero when it has pushed another window: closing pops the top of the stack,
  // which would then be that window.
  if (OK() != 0) {
    Close_Menu();
  }
  return 1;
}

void Retail_menu_window::Show_OK_Button(const bool show) {
  // Both pointers are null until OnCreate has run, so an earlier call changes nothing and is not
  // remembered.
  if (okButton == nullptr || cancelButton == nullptr) {
    return;
  }
  okButton->Show(show);
  if (cancelButton->IsVisible()) {
    Centre(*cancelButton);
  }
}

void Retail_menu_window::Show_Cancel_Button(const bool show) {
  if (okButton == nullptr || cancelButton == nullptr) {
    return;
  }
  cancelButton->Show(show);
  if (okButton->IsVisible()) {
    Centre(*okButton);
  }
}
