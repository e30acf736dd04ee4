/*
 * Runs a framed window made of a close button and a client window. The constructor makes both
 * parts, but OnCreate names them, places them and hangs them on the window at its first joining of
 * a parent. Children added from outside pass on to the client window. LayoutFrame turns the skin's
 * border and edge widths into pixel edges for the parts, and Layout follows to work out
 * rectangles. OnDestroy takes the parts, the close command and the background down again.
 */
#include "PelmWindows/CPwWindow.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwClientWindow.h"
#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwWindow_CCloseButton.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/CPwSkinManager.h"
#include "v/Structures/Draw_context.h"

#include <cmath>

namespace {

// The title bar's height beyond the frame's border and edge, in pixels.
constexpr int32_t TITLE_BAR_HEIGHT = 18;
// The header strip under the title bar.
constexpr int32_t HEADER_HEIGHT = 20;
// The client area's inset from the frame's sides and bottom.
constexpr int32_t CLIENT_INSET = 3;
// The close button: a square this many pixels wide, this far inside the
// frame's border from the top-right corner.
constexpr int32_t CLOSE_BUTTON_SIZE = 14;
constexpr int32_t CLOSE_BUTTON_INSET = 4;

// Measured from the manager's current skin, even when the window has a skin of its own. Without a
// current skin the width counts as 0.
int32_t Current_Border_Width() {
  const CPwSkin *const skin = CPwSkinManager::Instance().GetCurrentSkin();
  return skin != nullptr ? skin->GetBorderWidth() : 0;
}

int32_t Current_Edge_Width() {
  const CPwSkin *const skin = CPwSkinManager::Instance().GetCurrentSkin();
  return skin != nullptr ? skin->GetEdgeWidth() : 0;
}

}  // namespace

// The client window exists from the start, so children can be added before the window itself joins
// a parent.
CPwWindow::CPwWindow() : closeButton(new CCloseButton), clientWindow(new CPwClientWindow) {}

CPwWindow::~CPwWindow() = default;

bool CPwWindow::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

int32_t CPwWindow::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  CPwWidget::OnNotify(sender, event);
  // A part can be destroyed from elsewhere; clearing its pointer here is what lets the null tests
  // in the other methods work.
  if (event == EVENT_DESTROYED && sender == clientWindow) {
    clientWindow = nullptr;
  }
  if (event == EVENT_DESTROYED && sender == closeButton) {
    closeButton = nullptr;
  }
  return 0;
}

void CPwWindow::AddChild(CPwWidget *const child) {
  if (clientWindow != nullptr) {
    clientWindow->AddChild(child);
  } else {
    CPwWidget::AddChild(child);
  }
}

void CPwWindow::RemoveChild(CPwWidget *const child) {
  if (clientWindow != nullptr) {
    clientWindow->RemoveChild(child);
  }
  // Runs as well because the client window and the close button hang directly on the window, as
  // does a child added while there was no client window.
  CPwWidget::RemoveChild(child);
}

bool CPwWindow::WantsCapture() const { return true; }

void CPwWindow::OnCreate() {
  // OnCreate is called at each joining of a parent; a second run would make another close command
  // and count the links again.
  if (created) {
    return;
  }
  if (clientWindow != nullptr) {
    clientWindow->SetName("[" + GetName() + "] Client Window");
    clientWindow->Show(true);
  }
  Create_Close_Button();
  if (clientWindow != nullptr) {
    // Calls the base version on purpose: the window's own AddChild would hand the client window to
    // itself.
    CPwWidget::AddChild(clientWindow);
    // A second link: the client window hears of the window's end even
    // after it was taken out of the window.
    Observe(clientWindow);
  }
  if (closeButton != nullptr) {
    CPwWidget::AddChild(Close_Button_Widget());
  }
  Layout();
  created = true;
  closed = false;
  LayoutFrame();
}

void CPwWindow::OnDestroy() {
  if (clientWindow != nullptr) {
    CPwClientWindow *const client = clientWindow;
    // Cleared before Destroy, so that calls coming back into this window during the teardown, such
    // as OnNotify or RemoveChild, no longer reach the dying client window.
    clientWindow = nullptr;
    client->Destroy();
  }
  delete closeCommand;
  closeCommand = nullptr;
  Destroy_Close_Button();
  if (background != nullptr) {
    if (CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer()) {
      renderer->Free_Sprite(background);
    }
    background = nullptr;
  }
  CPwWidget::OnDestroy();
}

void CPwWindow::Draw(Draw_context &context) {
  if (CPwSkin *const skin = GetDrawingSkin()) {
    skin->DrawWindow(context, *this);
  }
  if (clientWindow != nullptr) {
    // Passed on at each draw, so a changed skin reaches the client window. A null skin makes it
    // fall back to the manager's current one.
    clientWindow->SetSkin(GetSkin(), false);
    clientWindow->Draw(context);
  }
}

void CPwWindow::OnShow() { Refresh_Frame(); }

// Not through OnShow: a derived window's OnShow is about showing only.
void CPwWindow::OnHide() { Refresh_Frame(); }

// LayoutFrame reads whether the header widget is visible and sets edges; Layout comes last so that
// it works from the new edges.
void CPwWindow::Refresh_Frame() {
  Show_Close_Button_By_Flag();
  LayoutFrame();
  Layout();
}

void CPwWindow::OnKeyDown(const uint32_t virtualKey, const uint32_t repeat) {
  if (clientWindow != nullptr) {
    clientWindow->OnKeyDown(virtualKey, repeat);
  }
}

void CPwWindow::OnMouseMove(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  mouseX = x;
  mouseY = y;
  if ((keyFlags & KEY_FLAG_LEFT) != 0 && movable) {
    CPwApplication &application = CPwApplication::Instance();
    const float w = static_cast<float>(application.GetScreenWidth());
    const float h = static_cast<float>(application.GetScreenHeight());
    // The step is added as a fraction of the screen, so dragging relies on edges in fraction mode.
    // On a screen 800 wide, a move from x 100 to 140 adds 40 / 800 = 0.05 to both left and right,
    // which keeps the width.
    CPwRect &edges = EdgeValues();
    const int32_t dx = x - lastMouseX;
    const int32_t dy = y - lastMouseY;
    const float moveX = static_cast<float>(std::abs(dx)) / w;
    const float moveY = static_cast<float>(std::abs(dy)) / h;
    if (dx > 0) {
      edges.left += moveX;
      edges.right += moveX;
    } else if (dx < 0) {
      edges.left -= moveX;
      edges.right -= moveX;
    }
    if (dy > 0) {
      edges.top += moveY;
      edges.bottom += moveY;
    } else if (dy < 0) {
      edges.top -= moveY;
      edges.bottom -= moveY;
    }
    Layout();
  }
  // Recorded on moves without a drag too, so the first drag step is measured from the pointer's
  // latest position.
  lastMouseX = x;
  lastMouseY = y;
}

void CPwWindow::OnLButtonDown(int32_t, int32_t, uint32_t) { CPwApplication::Instance().Activate(this); }

void CPwWindow::OnMouseEnter(const int32_t x, const int32_t y) {
  // Restarts the measuring point where the pointer comes in; otherwise the next drag step would
  // include the distance travelled outside the window.
  lastMouseX = x;
  lastMouseY = y;
}

int32_t CPwWindow::Close(CPwWidget *) {
  // Set before hiding, so objects told of the hiding already find IsClosed true. The window is not
  // destroyed.
  closed = true;
  Show(false);
  return 1;
}

CPwWindow *CPwWindow::CreateInstance() { return new CPwWindow; }

void CPwWindow::SetTitleBar(const bool on) {
  titleBar = on;
  // Overrides an earlier ShowCloseButton; for a title bar without a close button, call
  // ShowCloseButton(false) afterwards.
  showCloseButton = on;
  Show_Close_Button_By_Flag();
  LayoutFrame();
  Layout();
}

void CPwWindow::ShowCloseButton(const bool on) {
  showCloseButton = on;
  Show_Close_Button_By_Flag();
}

bool CPwWindow::SetBackground(const char *const imageName) {
  CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer();
  if (imageName == nullptr || renderer == nullptr) {
    return true;
  }
  Sprite *loaded = renderer->Load_Sprite(imageName);
  if (loaded == nullptr) {
    return true;
  }
  if (loaded == background) {
    // The loader counted one more reference on the sprite already kept.
    renderer->Free_Sprite(loaded);
    return false;
  }
  if (background != nullptr) {
    renderer->Free_Sprite(background);
  }
  // Having a background also changes where the client window goes, which takes effect at the next
  // LayoutFrame.
  background = loaded;
  return false;
}

// With border 2 and edge 1, the title bar ends at 2 + 1 + 18 = 21 and the client window starts at
// 22 + 1 = 23. A visible header spans 21 to 1 + 21 + 20 = 42 and moves the client window's top to
// 43.
void CPwWindow::LayoutFrame() {
  const int32_t border = Current_Border_Width();
  const int32_t edge = Current_Edge_Width();
  const int32_t titleBottom = titleBar ? border + edge + TITLE_BAR_HEIGHT : 0;
  int32_t clientTop = titleBar ? edge + titleBottom : 0;
  if (headerWidget != nullptr && headerWidget->IsVisible()) {
    clientTop = edge + titleBottom + HEADER_HEIGHT;
    const int32_t side = titleBar ? border + edge : 0;
    headerWidget->SetLeft(side, EDGE_FROM_NEAR);
    headerWidget->SetTop(titleBottom, EDGE_FROM_NEAR);
    headerWidget->SetRight(side, EDGE_FROM_FAR);
    headerWidget->SetBottom(clientTop, EDGE_FROM_NEAR);
  }
  if (clientWindow == nullptr) {
    return;
  }
  // With a background or without a title bar, the client window fills the whole window, and
  // clientTop matters just for the header.
  if (background == nullptr && titleBar) {
    clientWindow->SetLeft(CLIENT_INSET, EDGE_FROM_NEAR);
    clientWindow->SetTop(clientTop + edge, EDGE_FROM_NEAR);
    clientWindow->SetRight(CLIENT_INSET, EDGE_FROM_FAR);
    clientWindow->SetBottom(CLIENT_INSET, EDGE_FROM_FAR);
  } else {
    clientWindow->SetLeft(0, EDGE_FROM_NEAR);
    clientWindow->SetTop(0, EDGE_FROM_NEAR);
    clientWindow->SetRight(0, EDGE_FROM_FAR);
    clientWindow->SetBottom(0, EDGE_FROM_FAR);
  }
}

void CPwWindow::Create_Close_Button() {
  // The window owns the command and deletes it in OnDestroy. Close is virtual, so the click runs a
  // derived window's version.
  closeCommand = new TPwCommand<CPwWindow>(this, &CPwWindow::Close, this);
  if (closeButton == nullptr) {
    return;
  }
  const int32_t border = Current_Border_Width();
  closeButton->SetName("[" + GetName() + "] Close Button");
  // Left and right are both measured inward from the right side: with border 2 they are 20 and 6,
  // leaving 14 pixels between them.
  closeButton->SetLeft(border + CLOSE_BUTTON_INSET + CLOSE_BUTTON_SIZE, EDGE_FROM_FAR);
  closeButton->SetTop(border + CLOSE_BUTTON_INSET, EDGE_FROM_NEAR);
  closeButton->SetRight(border + CLOSE_BUTTON_INSET, EDGE_FROM_FAR);
  closeButton->SetBottom(border + CLOSE_BUTTON_INSET + CLOSE_BUTTON_SIZE, EDGE_FROM_NEAR);
  closeButton->AddCommand(PW_EVENT_CLICK, closeCommand);
  if (showCloseButton) {
    closeButton->Show(true);
  }
}

void CPwWindow::Destroy_Close_Button() {
  if (closeButton != nullptr) {
    CPwButton *const button = closeButton;
    // Cleared first for the same reason as the client window in OnDestroy: the button's end must
    // not find it still in use here.
    closeButton = nullptr;
    button->Destroy();
  }
}

CPwWidget *CPwWindow::Close_Button_Widget() const { return closeButton; }

void CPwWindow::Show_Close_Button_By_Flag() {
  if (closeButton != nullptr) {
    closeButton->Show(showCloseButton);
  }
}
