/*
 * Puts up a small centred window that names the address being searched and offers Cancel. The
 * constructor makes the label with its text; OnCreate places it and adds the button, whose command
 * leads to On_Cancel.
 */
#include "frontend/CRetailLookingForServerWnd.h"

#include "frontend/CQvApp.h"
#include "frontend/Language_Strings.h"
#include "frontend/Retail_window.h"

#include "clientserver/DirectPlay_Objects.h"

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/Destroy_Widget.h"
#include "PelmWindows/Widget_Edges.h"

namespace {

// The window, in pixels from the screen's centre.
constexpr int32_t LOOKING_HALF_WIDTH = 200;
// Half sizes, because the edges are set outwards from the screen's centre: the window is 400 by
// 190 pixels.
constexpr int32_t LOOKING_HALF_HEIGHT = 95;

}  // namespace

CRetailLookingForServerWnd::CRetailLookingForServerWnd(const std::wstring &serverAddress)
    : label(new CPwLabel), cancelCommand(this, &CRetailLookingForServerWnd::On_Cancel, this) {
  // The address is used only here and not kept, so the text is final once the window is
  // constructed.
  label->text = std::wstring(Language_Strings().LookupNarrow("NETWORK_LOOKING_FOR_HOST")) + L": " + serverAddress;
  SetTitleBar(false);
  ShowCloseButton(false);
}

void CRetailLookingForServerWnd::OnCreate() {
  if (IsCreated()) {
    return;
  }
  CPwWindow::OnCreate();

  label->SetFont(morpheus_20, false);
  label->horizontalAlignment = CPwLabel::ALIGN_CENTRE;
  label->verticalAlignment = CPwLabel::ALIGN_MIDDLE;
  AddChild(label);
  label->Show(true);
  // Across the window less 10 pixels on either side, from 30 to 60 below its top.
  Place_Edges(*label, 10, EDGE_FROM_NEAR, 30, EDGE_FROM_NEAR, 10, EDGE_FROM_FAR, 60, EDGE_FROM_NEAR);

  cancelButton = new CPwButton;
  cancelButton->SetName("Cancel Button");
  cancelButton->SetText(Language_Strings().LookupNarrow("MAIN_MENU_CANCEL_BUTTON"));
  cancelButton->SetFont(morpheus_20, false);
  cancelButton->AddCommand(PW_EVENT_CLICK, &cancelCommand);
  AddChild(cancelButton);
  cancelButton->Show(true);
  // 150 pixels wide around the centre and 35 high, ending 15 above the window's bottom.
  Place_Edges(*cancelButton, -75, EDGE_FROM_CENTRE, 50, EDGE_FROM_FAR, 75, EDGE_FROM_CENTRE, 15, EDGE_FROM_FAR);

  Place_From_Centre(*this, -LOOKING_HALF_WIDTH, -LOOKING_HALF_HEIGHT, LOOKING_HALF_WIDTH, LOOKING_HALF_HEIGHT);
  SetSkin(Retail_window::Get_Game_Skin(), true);
}

void CRetailLookingForServerWnd::OnDestroy() {
  Destroy_Widget(label);
  Destroy_Widget(cancelButton);
  CPwWindow::OnDestroy();
}

int32_t CRetailLookingForServerWnd::On_Cancel(CPwWidget *) {
  // The session is left before the quit is requested. The request is posted, so the click handler
  // can return first.
  Delete_DirectPlay_Client();
  CQvApp::GetApp().PostAppMessage(CQvApp::APP_END_GAME_AND_QUIT, 0, 0);
  return 1;
}
