/*
 * Sets up the application object, runs its frame loop and drops its pointers to widgets that are
 * destroyed. Init stores the renderer and creates the focus, the caret and the two views; until
 * then GetFocus and LoadFont give null and the screen size is a default. Run and RunModal share
 * one Loop, which runs the input hook, pumps messages, then renders. Clearing running ends the
 * innermost loop, setting quit ends them all. A destroyed widget is reported to OnNotify, which
 * clears the pointers that match it and ends its modal loop.
 */
#include "PelmWindows/CPwApplication.h"

#include "PelmWindows/CPwCaret.h"
#include "PelmWindows/CPwClientWindow.h"
#include "PelmWindows/CPwFocus.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/PwMessageBox.h"
#include "core/Diagnostic_Trace.h"
#include "core/Safe_Reference_Violation_Box.h"
#include "platform/Tick_Count.h"
#include "platform/Window.h"
#include "v/Structures/Sprite.h"
#include "v/Structures/Sprite_image.h"

#include <algorithm>

namespace {

// Not an owner: the constructor stores the first object here, and that object's destructor clears
// it again.
CPwApplication *runningApplication = nullptr;

// Violations are boxes like any other: native before Init, the toolkit's
// own afterwards.
void Show_Violation_In_Toolkit(const std::wstring &title, const std::wstring &text) {
  CPwApplication::Instance().Set_Message_Box_Font("FONTS\\DROP_SHADOW_WHITE\\DROP_SHADOW_WHITE.FONT");
  PwMessageBox(title, text, PW_MESSAGE_BOX_OK, false);
}

}  // namespace

bool CPwApplication::captureSet = false;
// Set on a left press only while some widget has the focus, and kept after the press until the
// next such press or the target's destruction.
CPwWidget *CPwApplication::pendingClickTarget = nullptr;

CPwApplication &CPwApplication::Instance() {
  if (runningApplication == nullptr) {
    // The result can be dropped because the constructor stores the object in runningApplication.
    new CPwApplication;
  }
  return *runningApplication;
}

bool CPwApplication::Exists() { return runningApplication != nullptr; }

bool CPwApplication::IsCaptureSet() { return captureSet; }

CPwWidget *CPwApplication::GetPendingClickTarget() { return pendingClickTarget; }

CPwApplication::CPwApplication()
    : messageBoxSkin(CPwSkinManager::Instance().GetCurrentSkin()),
      tooltipSkin(CPwSkinManager::Instance().GetCurrentSkin()) {
  if (runningApplication == nullptr) {
    runningApplication = this;
  }
  // The application has no title bar, so its client window fills it.
  SetTitleBar(false);
  Set_Safe_Reference_Violation_Box(Show_Violation_In_Toolkit);
}

CPwApplication::~CPwApplication() {
  if (runningApplication == this) {
    runningApplication = nullptr;
  }
}

// Skips CPwWindow's own answer and asks CPwWidget directly. Activate_Ancestor_Window relies on
// this to pass over the root when it looks for a window to activate.
bool CPwApplication::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  // Not a window to callers, although it is one.
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

int32_t CPwApplication::OnNotify(CPwWidgetObserver *const sender, const int32_t event) {
  if (event == EVENT_DESTROYED) {
    // The frames are marked before Forget_Modal ends the loop: RunModal reads the mark afterwards
    // to learn whether it may still touch its widget.
    for (Modal_Frame *const frame : modalFrames) {
      if (frame->widget == sender) {
        frame->destroyed = true;
      }
    }
    Forget_Modal(static_cast<CPwWidget *>(sender));
    if (activeWindow == sender) {
      activeWindow = nullptr;
    }
    if (hovered == sender) {
      hovered = nullptr;
    }
    if (openPopup == sender) {
      openPopup = nullptr;
    }
    if (captured == sender) {
      Release_Capture();
    }
    if (pendingClickTarget == sender) {
      pendingClickTarget = nullptr;
    }
  }
  return CPwWindow::OnNotify(sender, event);
}

void CPwApplication::RemoveChild(CPwWidget *const child) {
  Forget_Modal(child);
  CPwWindow::RemoveChild(child);
}

// Ends the current loop, but just for a widget in the modal list; removing an ordinary child must
// leave running alone.
void CPwApplication::Forget_Modal(CPwWidget *const widget) {
  if (std::find(modalList.begin(), modalList.end(), widget) != modalList.end()) {
    modalList.remove(widget);
    running = false;
  }
}

// The views go first, since their callbacks draw through this object. The focus was handed the
// caret in Init, so it is deleted before the caret. The sprites are given back to the renderer
// that loaded them.
void CPwApplication::OnDestroy() {
  treeView.reset();
  tooltipView.reset();
  delete focus;
  focus = nullptr;
  delete caret;
  caret = nullptr;
  if (renderer != nullptr) {
    if (backgroundSprite != nullptr) {
      renderer->Free_Sprite(backgroundSprite);
    }
    if (cursor != nullptr) {
      renderer->Free_Sprite(cursor);
    }
  }
  CPwWindow::OnDestroy();
}

void CPwApplication::Draw(Draw_context &context) {
  if (backgroundShown && backgroundSprite != nullptr) {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    GetScreenRect(left, top, right, bottom);
    PwDrawTexture(left, top, right, bottom, backgroundSprite, context);
  }
}

// Supplies the time for Render_Frame and can be overridden; the caret is ticked from the
// platform's count instead.
uint32_t CPwApplication::GetTime() { return platform::GetTickCount(); }

// A null renderer is accepted: no views are made and Render_Frame does nothing. The renderer,
// focus and caret are in place before Layout and OnCreate, so both can use them.
void CPwApplication::Init(CPwRenderer *const newRenderer) {
  if (initialised) {
    Diagnostic_Trace("Warning: Application object has already been initialised\n");
    return;
  }
  SetName("Application Object");
  renderer = newRenderer;
  focus = new CPwFocus(*this);
  caret = new CPwCaret(CPwCaret::DEFAULT_PERIOD);
  SetFocus(nullptr);
  focus->SetCaret(caret);
  if (renderer != nullptr) {
    treeView = renderer->Create_View(DrawWidgetTree, this, false);
    tooltipView = renderer->Create_View(DrawTooltip, this, true);
  }
  initialised = true;
  Layout();
  OnCreate();
  ShowCloseButton(false);
}

void CPwApplication::RedrawNow() {
  ++redrawCount;
  // With nothing hovered DrawTooltip draws nothing. No OnMouseLeave is sent, and the next OnIdle
  // enters the widget under the cursor afresh.
  Forget_Hovered();
  Render_Frame();
}

void CPwApplication::Render_Frame() {
  if (renderer == nullptr) {
    return;
  }
  // Game views made since are ordinary views too: the widgets stay on top.
  if (treeView != nullptr) {
    treeView->Raise();
  }
  renderer->Render_Frame(GetTime());
}

void CPwApplication::Forget_Hovered() {
  if (hovered != nullptr) {
    hovered->Unobserve(this);
    hovered = nullptr;
  }
}

void CPwApplication::Release_Capture() {
  captureSet = false;
  captured = nullptr;
}

void CPwApplication::Run(const bool runIdle) {
  running = true;
  Loop(runIdle);
}

// Loops nest: a handler called from Pump_Messages may start another one. When EndModal stops the
// inner loop, running is set again on the way out, so the outer loop finishes its pass and goes
// on.
void CPwApplication::Loop(const bool runIdle) {
  while (true) {
    if (inputHook) {
      // A copy: the hook may replace itself.
      const std::function<void()> hook = inputHook;
      hook();
    }
    Pump_Messages();
    // Tested after the messages and before the frame, so a loop ended by a message renders nothing
    // more.
    if (!running || quit) {
      break;
    }
    Render_Frame();
    if (caret != nullptr) {
      // Done here as well as in OnIdle, so that the caret keeps going when runIdle is false.
      caret->Tick(platform::GetTickCount());
    }
    if (runIdle) {
      OnIdle();
    }
  }
  // An enclosing loop goes on after an inner one ended; quit ends them all.
  running = true;
}

bool CPwApplication::RunModal(CPwWidget *const widget, const bool runIdle) {
  if (widget == nullptr) {
    return false;
  }
  widget->Observe(this);
  // A widget that already has a parent, such as the box from MessageBox, stays a child of it
  // afterwards; one added here is removed again.
  const bool added = widget->GetParent() == nullptr;
  if (added) {
    AddChild(widget);
  }
  modalList.push_front(widget);
  // Lives on this call's stack. Nested calls return in reverse order, so pop_back takes off this
  // very frame.
  Modal_Frame frame{widget, false};
  modalFrames.push_back(&frame);
  Activate(widget);
  running = true;
  Loop(runIdle);
  modalFrames.pop_back();
  if (frame.destroyed) {
    return false;
  }
  // Must come before RemoveChild: Forget_Modal would otherwise find the widget in the list and
  // clear running, which would end the enclosing loop too.
  modalList.remove(widget);
  if (added) {
    RemoveChild(widget);
  }
  widget->Show(false);
  widget->Unobserve(this);
  return true;
}

void CPwApplication::Modal_Input_Pass(CPwWidget *const widget) {
  modalList.push_front(widget);
  if (inputHook) {
    // A copy: the hook may set another while it runs.
    const std::function<void()> hook = inputHook;
    hook();
  }
  Pump_Messages();
  // Compares addresses without using the widget, so it also works if a handler destroyed it during
  // the pass.
  modalList.remove(widget);
}

void CPwApplication::Pump_Messages() {
  if (messageWindow == nullptr) {
    return;
  }
  platform::Window_Message message;
  while (messageWindow->Poll_Message(message)) {
    // The renderer sees each message first, because OnMessage asks it for the cursor position
    // instead of taking one from the message.
    if (renderer != nullptr) {
      renderer->Handle_Window_Message(message);
    }
    Dispatch_Window_Message(message);
  }
}

CPwWidget *CPwApplication::GetFocus() const { return focus != nullptr ? focus->GetFocused() : nullptr; }

void CPwApplication::SetFocus(CPwWidget *const widget) {
  if (focus != nullptr) {
    focus->SetFocus(widget);
  }
}

void CPwApplication::GetCursorPos(int32_t &x, int32_t &y) const {
  float fx = 0.0f;
  float fy = 0.0f;
  if (renderer != nullptr) {
    renderer->Get_Cursor_Position(fx, fy);
  }
  x = static_cast<int32_t>(fx);
  y = static_cast<int32_t>(fy);
}

int32_t CPwApplication::GetScreenWidth() const {
  return renderer != nullptr ? renderer->Screen_Width() : DEFAULT_SCREEN_WIDTH;
}

int32_t CPwApplication::GetScreenHeight() const {
  return renderer != nullptr ? renderer->Screen_Height() : DEFAULT_SCREEN_HEIGHT;
}

Font_reference *CPwApplication::LoadFont(const std::string &fontName) const {
  return renderer != nullptr ? renderer->Load_Font(fontName) : nullptr;
}

void CPwApplication::SetBackground(const char *const imageName) {
  if (renderer != nullptr && backgroundSprite != nullptr) {
    renderer->Free_Sprite(backgroundSprite);
  }
  backgroundSprite = nullptr;
  // A null name stops here and so removes the background.
  backgroundShown = false;
  if (imageName != nullptr && renderer != nullptr) {
    backgroundSprite = renderer->Load_Sprite(imageName);
    backgroundShown = true;
  }
}

void CPwApplication::SetCursor(const std::string &imageName) {
  if (renderer == nullptr) {
    return;
  }
  // Loaded before the old one is freed, so a name that fails to load leaves the present cursor in
  // place.
  Sprite *loaded = renderer->Load_Sprite(imageName);
  if (loaded == nullptr) {
    return;
  }
  if (cursor != nullptr) {
    renderer->Free_Sprite(cursor);
  }
  cursor = loaded;
  renderer->Set_Cursor_Sprite(cursor);
}

// Before Init, or when the font does not load, this leaves the tooltip font null.
void CPwApplication::SetTooltipFont(const std::string &fontName) { tooltipFont = LoadFont(fontName); }

void CPwApplication::SetMessageBoxTexts(const std::wstring &ok, const std::wstring &cancel, const std::wstring &yes,
                                        const std::wstring &no) {
  okCaption = ok;
  cancelCaption = cancel;
  yesCaption = yes;
  noCaption = no;
}

void CPwApplication::SetOpenPopup(CPwWidget *const popup) {
  // The old popup is let go but not hidden. Unobserving before observing keeps the watch when the
  // same popup is set again.
  if (openPopup != nullptr) {
    openPopup->Unobserve(this);
  }
  openPopup = popup;
  if (popup != nullptr) {
    popup->Observe(this);
  }
}

void CPwApplication::PwDrawTexture(const float left, const float top, const float right, const float bottom,
                                   const Sprite *const sprite, Draw_context &context) {
  if (sprite == nullptr || sprite->image == nullptr || sprite->image->width == 0 || sprite->image->height == 0) {
    return;
  }
  // The zero sizes refused above would divide by zero here. A 64 by 32 image over 800 by 600
  // pixels gets the scale 12.5 by 18.75.
  const Vec2<float> scale{(right - left) / static_cast<float>(sprite->image->width),
                          (bottom - top) / static_cast<float>(sprite->image->height)};
  context.Draw_Sprite(left, top, sprite, &scale);
}
