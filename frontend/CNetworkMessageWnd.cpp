/*
 * Shows a message in a centred window whose one button closes it. The label is made in the
 * constructor, so SetText can be called before the window is created; OnCreate then gives the
 * label its look and place. The button is made only in OnCreate, and OnDestroy removes both.
 */
#include "frontend/CNetworkMessageWnd.h"

#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_fonts.h"
#include "frontend/Retail_window.h"

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwLabel.h"

namespace {

// The window, in pixels from the screen's centre.
constexpr int32_t NETWORK_MESSAGE_HALF_WIDTH = 200;
// Half sizes, used with both signs about the centre: 200 and 95 give a window 400 by 190.
constexpr int32_t NETWORK_MESSAGE_HALF_HEIGHT = 95;

}  // namespace

CNetworkMessageWnd::CNetworkMessageWnd() : label(new CPwLabel), closeCommand(this, &CPwWindow::Close, this) {
  ShowCloseButton(false);
}

void CNetworkMessageWnd::OnCreate() {
  // A repeated call would make a second button and add the label again.
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();
  SetSkin(Retail_window::Get_Game_Skin(), false);

  cancelButton = new CPwButton;
  cancelButton->SetName("Cancel Button");
  cancelButton->SetText(Language_Strings().LookupNarrow("MAIN_MENU_CANCEL_BUTTON"));
  cancelButton->SetFont(Retail_fonts::morpheus_15, false);
  cancelButton->SetSkin(Retail_window::Get_Game_Skin(), false);
  cancelButton->AddCommand(PW_EVENT_CLICK, &closeCommand);
  AddChild(cancelButton);
  cancelButton->Show(true);
  cancelButton->SetLeft(-75, EDGE_FROM_CENTRE);
  // Both edges count up from the bottom, so the button is 50 - 15 = 35 pixels high.
  cancelButton->SetTop(50, EDGE_FROM_FAR);
  cancelButton->SetRight(75, EDGE_FROM_CENTRE);
  cancelButton->SetBottom(15, EDGE_FROM_FAR);

  label->SetFont(Retail_fonts::morpheus_20, false);
  label->SetSkin(Retail_window::Get_Game_Skin(), false);
  label->horizontalAlignment = CPwLabel::ALIGN_CENTRE;
  label->verticalAlignment = CPwLabel::ALIGN_MIDDLE;
  AddChild(label);
  label->Show(true);
  label->SetLeft(10, EDGE_FROM_NEAR);
  label->SetTop(30, EDGE_FROM_NEAR);
  label->SetRight(10, EDGE_FROM_FAR);
  // Unlike the right edge, the bottom is measured from the near side: the label is a strip from 30
  // to 60 pixels below the window's top.
  label->SetBottom(60, EDGE_FROM_NEAR);

  SetLeft(-NETWORK_MESSAGE_HALF_WIDTH, EDGE_FROM_CENTRE);
  SetTop(-NETWORK_MESSAGE_HALF_HEIGHT, EDGE_FROM_CENTRE);
  SetRight(NETWORK_MESSAGE_HALF_WIDTH, EDGE_FROM_CENTRE);
  SetBottom(NETWORK_MESSAGE_HALF_HEIGHT, EDGE_FROM_CENTRE);
}

void CNetworkMessageWnd::OnDestroy() {
  Destroy_Widget(cancelButton);
  Destroy_Widget(label);
  CPwWindow::OnDestroy();
}

void CNetworkMessageWnd::SetText(const std::wstring &text) {
  if (label != nullptr) {
    label->text = text;
  }
}
