#include "frontend/Network_Connect_Wait.h"

#include "frontend/CNetworkMessageWnd.h"
#include "frontend/Language_Strings.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/Destroy_Widget.h"
#include "PelmWindows/PwMessageBox.h"

namespace {

std::wstring Connect_Text(const char *key) { return Language_Strings().LookupNarrow(key); }

}  // namespace

Network_Connect_Wait::~Network_Connect_Wait() { Close_Wait(); }

void Network_Connect_Wait::Open_Wait(const char *const fontName, const char *const textKey) {
  Close_Wait();
  CPwApplication &application = CPwApplication::Instance();
  window = new CNetworkMessageWnd;
  // Over every screen, the front end included.
  application.AddChild(window);
  window->SetFont(fontName, false);
  window->SetText(Connect_Text(textKey));
  window->Show(true);
  application.Activate(window);
}

bool Network_Connect_Wait::Keep_Waiting() {
  if (window == nullptr) {
    return true;
  }
  // The connect holds the frame loop: the wait takes the input itself, so
  // its Cancel can be clicked, and draws the whole screen.
  CPwApplication &application = CPwApplication::Instance();
  application.Modal_Input_Pass(window);
  // A program closing gives up the wait too.
  if (window->IsClosed() || application.IsQuitting()) {
    return false;
  }
  application.RedrawNow();
  return !window->IsClosed();
}

void Network_Connect_Wait::Close_Wait() { Destroy_Widget(window); }

void Network_Connect_Wait::Show_Connect_Failure(const char *const titleKey, const std::wstring &text,
                                                const char *const textKey) {
  PwMessageBox(Connect_Text(titleKey), text.empty() ? Connect_Text(textKey) : text, PW_MESSAGE_BOX_OK, false);
}

Network_Connect_Wait &Program_Connect_Wait() {
  static Network_Connect_Wait wait;
  return wait;
}
