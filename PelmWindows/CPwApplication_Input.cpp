// The application's input side: message dispatch, hit testing, focus moves,
// activation, hover tracking and the two render callbacks.
#include "PelmWindows/CPwApplication.h"

#include "PelmWindows/CPwCaret.h"
#include "PelmWindows/CPwFocus.h"
#include "PelmWindows/CPwMessageBox.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/Ime.h"
#include "PelmWindows/Ime_Candidate_List.h"
#include "PelmWindows/Ime_Composition.h"
#include "platform/Message_Box.h"
#include "platform/Tick_Count.h"
#include "platform/Window.h"

#include <algorithm>

namespace {

// The delta is the signed upper half of wParam. For -120 the dispatcher packs 0xFF88 there, and
// the cast to 16 signed bits turns it back into -120.
int32_t Wheel_Delta(const uint32_t wParam) { return static_cast<int16_t>(static_cast<uint16_t>(wParam >> 16)); }

// The edges lie outside: between left 100 and right 300, x is inside from 101 to 299.
bool Contains_Strictly(const CPwWidget &widget, const int32_t x, const int32_t y) {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  widget.GetScreenRect(left, top, right, bottom);
  // A rectangle with both right and bottom at zero counts as holding every point, so a modal
  // widget without a size does not shut out the mouse.
  if (right == 0.0f && bottom == 0.0f) {
    return true;
  }
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  return left < fx && fx < right && top < fy && fy < bottom;
}

}  // namespace

// Mouse positions are those of the renderer's cursor at the time of handling. Without a renderer
// all messages are refused, WM_QUIT included. The result tells whether the message is used up, not
// whether something was done: size and wheel messages are acted on and still return false.
bool CPwApplication::OnMessage(const uint32_t message, const uint32_t wParam, const uint32_t lParam) {
  if (renderer == nullptr) {
    return false;
  }
  int32_t x = 0;
  int32_t y = 0;
  GetCursorPos(x, y);
  switch (message) {
    case WM_DESTROY:
    case WM_QUIT:
      quit = true;
      return true;
    case WM_SIZE:
      // A minimised window keeps its last layout.
      if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
        Layout();
      }
      return false;
    case WM_EXITSIZEMOVE:
      Layout();
      return false;
    case WM_KEYDOWN:
      HitTest(KIND_KEY_DOWN, x, y);
      // Keys follow the focus, wherever the cursor is. The modal list confines just the mouse,
      // which is why MessageBox also gives its box the focus.
      if (CPwWidget *const focused = GetFocus()) {
        focused->OnKeyDown(wParam, lParam & 0xFFFFu);
      }
      if (caret != nullptr) {
        caret->SetHeld(true);
      }
      return true;
    case WM_KEYUP:
      HitTest(KIND_KEY_UP, x, y);
      if (CPwWidget *const focused = GetFocus()) {
        focused->OnKeyUp(wParam);
      }
      if (caret != nullptr) {
        caret->SetHeld(false);
      }
      return true;
    case WM_CHAR:
      // One whole character: wide text holds a code point a character, so
      // none is split into halves that no box could keep.
      if (CPwWidget *const focused = GetFocus()) {
        focused->OnChar(static_cast<wchar_t>(wParam), lParam & 0xFFFFu);
      }
      return true;
    case WM_MOUSEMOVE: {
      CPwWidget *const w = HitTest(KIND_MOUSE_MOVE, x, y);
      // While a capture is held, moves go to its holder even when the cursor is over another
      // widget, and that other widget hears nothing.
      if (captureSet && w != captured) {
        if (captured != nullptr) {
          captured->OnMouseMove(x, y, wParam);
        }
      } else if (w != nullptr) {
        w->OnMouseMove(x, y, wParam);
      }
      return true;
    }
    case WM_LBUTTONDOWN:
      return On_Left_Button_Down(x, y, wParam);
    case WM_LBUTTONUP:
      return On_Left_Button_Up(x, y, wParam);
    case WM_LBUTTONDBLCLK:
      // Goes straight to the widget, without the popup, capture, focus and activation steps of a
      // single press.
      if (CPwWidget *const w = HitTest(KIND_LEFT_DOWN, x, y)) {
        w->OnLButtonDblClk(x, y, wParam);
      }
      return true;
    case WM_RBUTTONDOWN: {
      CPwWidget *const w = HitTest(KIND_RIGHT_DOWN, x, y);
      if (w == nullptr) {
        return true;
      }
      if (w->WantsCapture()) {
        captureSet = true;
        captured = w;
      }
      w->OnRButtonDown(x, y, wParam);
      return true;
    }
    case WM_RBUTTONUP:
      return On_Right_Button_Up(x, y, wParam);
    case WM_RBUTTONDBLCLK: {
      CPwWidget *const w = HitTest(KIND_RIGHT_DOWN, x, y);
      if (w != nullptr) {
        if (GetFocus() != w) {
          SetFocus(w);
        }
        w->OnRButtonDblClk(x, y, wParam);
      }
      return true;
    }
    case WM_MOUSEWHEEL:
      if (CPwWidget *const w = HitTest(KIND_WHEEL, x, y)) {
        w->OnMouseWheel(Wheel_Delta(wParam));
      }
      return false;
    default:
      return false;
  }
}

// The order matters: close the popup, take the capture, ask the focused widget, move the focus,
// raise the window and deliver the press last. The handler may destroy w or run a modal loop, so
// nothing uses w after it.
bool CPwApplication::On_Left_Button_Down(int32_t x, int32_t y, const uint32_t keyFlags) {
  CPwWidget *const w = HitTest(KIND_LEFT_DOWN, x, y);
  if (w == nullptr) {
    return true;
  }
  if (openPopup != nullptr && !openPopup->IsDescendant(w)) {
    CPwWidget *const popup = openPopup;
    popup->Unobserve(this);
    // Cleared before hiding, so that code run by Show finds no open popup.
    openPopup = nullptr;
    popup->Show(false);
  }
  // A press starts a new gesture. A capture still held is one whose release
  // never came here (a click that ran a modal loop, such as a window opened
  // from a button): it must not swallow this press's release.
  Release_Capture();
  if (w->WantsCapture()) {
    captureSet = true;
    captured = w;
  }
  // A focused widget that will not give up the focus swallows the press: w is neither focused nor
  // pressed and its window is not raised. It is asked even when the press landed on itself.
  if (!On_Left_Button_Down_Focus(w)) {
    return true;
  }
  GetCursorPos(x, y);
  if (GetFocus() != w) {
    // A second hit test with another kind, so the focus can go to a widget other than w. With no
    // taker outside a modal loop the focus is cleared; inside one the modal widget itself gets it.
    SetFocus(HitTest(KIND_TAKE_FOCUS, x, y));
  }
  Activate_Ancestor_Window(w);
  w->OnLButtonDown(x, y, keyFlags);
  return true;
}

bool CPwApplication::On_Left_Button_Down_Focus(CPwWidget *const target) {
  CPwWidget *const focused = GetFocus();
  if (focused == nullptr) {
    return true;
  }
  pendingClickTarget = target;
  return focused->Accepts(KIND_LOSE_FOCUS);
}

// Starts at the parent, so the pressed widget itself is not considered. Plain widgets, windows
// without a title bar and the window already active are passed over, and the walk goes on outward
// to the first titled window left.
void CPwApplication::Activate_Ancestor_Window(CPwWidget *const widget) {
  for (CPwWidget *ancestor = widget->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
    if (!ancestor->IsKindOf(CPwWindow::ID_LOW, CPwWindow::ID_HIGH) || ancestor == activeWindow) {
      continue;
    }
    if (static_cast<CPwWindow *>(ancestor)->HasTitleBar()) {
      Activate(ancestor);
      return;
    }
  }
}

// With a button holding the capture, a release over another widget reaches neither of them, unless
// the button takes releases anywhere; then the button gets it. The result is false just when a
// capture kept the release from everyone.
bool CPwApplication::On_Left_Button_Up(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  CPwWidget *const w = HitTest(KIND_LEFT_UP, x, y);
  const bool refused = captureSet && w != captured;
  CPwWidget *receiver = refused ? nullptr : w;
  if (refused && captured != nullptr && captured->Takes_Release_Anywhere()) {
    receiver = captured;
  }
  if (receiver != nullptr) {
    receiver->OnLButtonUp(x, y, keyFlags);
  }
  // Dropped after the handler, so a click that runs a modal loop holds the capture throughout; the
  // first press that hits a widget in that loop releases it.
  Release_Capture();
  return !refused || receiver != nullptr;
}

// Stricter than the left button: there is no exception for widgets that take releases anywhere,
// and true means that OnRButtonUp was called.
bool CPwApplication::On_Right_Button_Up(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  CPwWidget *const w = HitTest(KIND_RIGHT_UP, x, y);
  if (w == nullptr) {
    return false;
  }
  bool delivered = false;
  if (!(captureSet && w != captured)) {
    w->OnRButtonUp(x, y, keyFlags);
    delivered = true;
  }
  Release_Capture();
  return delivered;
}

// With a modal widget open, a point outside it hits nothing, and a point inside that none of its
// children accepts hits the modal widget itself, whatever the kind. The front of the list is the
// newest one.
CPwWidget *CPwApplication::HitTest(const int32_t kind, const int32_t x, const int32_t y) {
  if (!modalList.empty()) {
    CPwWidget *const modal = modalList.front();
    if (!Contains_Strictly(*modal, x, y)) {
      return nullptr;
    }
    CPwWidget *const hit = modal->HitTestChildren(kind, x, y);
    return hit != nullptr ? hit : modal;
  }
  return HitTestChildren(kind, x, y);
}

// Also shows a hidden window, which RunModal relies on. The window is stored as active before
// Show, so code run by showing it already sees it so. The focus is not moved.
void CPwApplication::Activate(CPwWidget *const window) {
  if (window == nullptr) {
    return;
  }
  if (CPwWidget *const owner = window->GetParent()) {
    owner->BringChildToFront(window);
  }
  activeWindow = window;
  if (!window->IsVisible()) {
    window->Show(true);
  }
}

void CPwApplication::OnIdle() {
  if (caret != nullptr) {
    caret->Tick(platform::GetTickCount());
  }
  int32_t x = 0;
  int32_t y = 0;
  GetCursorPos(x, y);
  CPwWidget *const w = HitTest(KIND_MOUSE_MOVE, x, y);
  // Nothing changes while the cursor stays on one widget, so the tooltip position remains the
  // point of entry.
  if (w == hovered) {
    return;
  }
  if (hovered != nullptr) {
    CPwWidget *const left = hovered;
    // Going from one widget to another, the old one hears OnMouseLeave before the new one hears
    // OnMouseEnter; both get the new cursor position.
    if (left->Accepts(KIND_MOUSE_LEAVE)) {
      left->OnMouseLeave(x, y);
    }
    // The handler may have ended the widget, which clears the pointer.
    if (hovered == left) {
      Forget_Hovered();
    }
  }
  if (w != nullptr) {
    hovered = w;
    // Observed so that OnNotify clears hovered if the widget is destroyed, even inside its own
    // OnMouseEnter.
    w->Observe(this);
    tooltipX = x;
    tooltipY = y;
    if (w->Accepts(KIND_MOUSE_ENTER)) {
      w->OnMouseEnter(x, y);
    }
  }
}

// Turns platform messages into the WM_ numbers of OnMessage. Input method messages bypass
// OnMessage and go to the Ime objects. Mouse coordinates are not passed on, as OnMessage reads the
// cursor itself.
bool CPwApplication::Dispatch_Window_Message(const platform::Window_Message &message) {
  using platform::Window_Message_Code;
  const uint32_t flags = message.keyFlags;
  switch (message.code) {
    case Window_Message_Code::Close:
      return OnMessage(WM_DESTROY, 0, 0);
    case Window_Message_Code::Size:
      // A size of 800 by 600 counts as restored and leads to a layout; 0 by 0 counts as minimised
      // and does not. Maximising arrives as restored, which OnMessage treats alike.
      return OnMessage(WM_SIZE, message.x > 0 && message.y > 0 ? SIZE_RESTORED : SIZE_MINIMIZED, 0);
    case Window_Message_Code::Minimise:
      return OnMessage(WM_SIZE, SIZE_MINIMIZED, 0);
    case Window_Message_Code::Key_Down:
      return OnMessage(WM_KEYDOWN, message.key, message.repeat);
    case Window_Message_Code::Key_Up:
      return OnMessage(WM_KEYUP, message.key, 1);
    case Window_Message_Code::Char:
      // Finished text replaces the composition shown for it.
      Ime_Composition::Instance().Before_Typed_Text();
      return Dispatch_Character(message.character);
    case Window_Message_Code::Text_Editing:
      Ime_Composition::Instance().On_Editing(message.text, message.x, message.y, message.attributes);
      return true;
    case Window_Message_Code::Text_Commit:
      Ime_Composition::Instance().Insert_Text(message.text);
      return true;
    case Window_Message_Code::Candidates: {
      // An empty list means that the candidates are gone.
      if (message.candidates.empty()) {
        Ime_Composition::Instance().Close_Candidates();
        return true;
      }
      Ime_Candidate_List list;
      list.candidates = message.candidates;
      // For this message x carries the selection and y the page size. Negative values become 0
      // first: cast directly, -1 would turn into 4294967295.
      list.selection = static_cast<uint32_t>(std::max(message.x, 0));
      list.pageSize = static_cast<uint32_t>(std::max(message.y, 0));
      list.keyLabels = true;
      list.labels = message.labels;
      Ime_Composition::Instance().On_Candidates(list);
      return true;
    }
    case Window_Message_Code::Candidates_Closed:
      Ime_Composition::Instance().Close_Candidates();
      // A lost input method ends its candidates: typing goes on without it.
      Ime::Instance().Report_Source();
      return true;
    case Window_Message_Code::Input_Language:
      Ime::Instance().Set_Engine_Language(message.text);
      // Told at each focus-in, also when the daemon came back.
      Ime::Instance().Report_Source();
      return true;
    case Window_Message_Code::Mouse_Move:
      return OnMessage(WM_MOUSEMOVE, flags, 0);
    case Window_Message_Code::Mouse_Button_Down:
      return message.button == platform::MOUSE_BUTTON_LEFT    ? OnMessage(WM_LBUTTONDOWN, flags, 0)
             : message.button == platform::MOUSE_BUTTON_RIGHT ? OnMessage(WM_RBUTTONDOWN, flags, 0)
                                                               : false;
    case Window_Message_Code::Mouse_Button_Up:
      return message.button == platform::MOUSE_BUTTON_LEFT    ? OnMessage(WM_LBUTTONUP, flags, 0)
             : message.button == platform::MOUSE_BUTTON_RIGHT ? OnMessage(WM_RBUTTONUP, flags, 0)
                                                               : false;
    case Window_Message_Code::Mouse_Double_Click:
      return message.button == platform::MOUSE_BUTTON_LEFT    ? OnMessage(WM_LBUTTONDBLCLK, flags, 0)
             : message.button == platform::MOUSE_BUTTON_RIGHT ? OnMessage(WM_RBUTTONDBLCLK, flags, 0)
                                                               : false;
    case Window_Message_Code::Mouse_Wheel:
      // Packs the delta above the low 16 bits of the key flags, the layout Wheel_Delta takes
      // apart. The cast comes first so that a negative delta is shifted as unsigned.
      return OnMessage(WM_MOUSEWHEEL, (static_cast<uint32_t>(message.wheelDelta) << 16) | (flags & 0xFFFFu), 0);
    default:
      return false;
  }
}

bool CPwApplication::Dispatch_Character(const uint32_t codePoint) {
  // 0x10FFFF is the last Unicode code point; anything above it is no character and is dropped.
  if (codePoint > 0x10FFFFu) {
    return false;
  }
  return OnMessage(WM_CHAR, codePoint, 1);
}

// The application draws itself first, so its background lies beneath all the widgets.
void CPwApplication::DrawWidgetTree(Draw_context &context, void *const argument) {
  CPwApplication &application = *static_cast<CPwApplication *>(argument);
  application.Draw(context);
  application.Draw_Subtree(application, context);
}

// Draws each child before its own children, so later and deeper widgets cover earlier ones.
// drawDepth is the level in use: the root's children are at 0, theirs at 1. It rises by one per
// call, so one new entry is enough when depth reaches the size.
void CPwApplication::Draw_Subtree(CPwWidget &widget, Draw_context &context) {
  // By a copy of the list: drawing may raise or add widgets. Deeper levels
  // may grow drawLists, so this level's copy is reached by index.
  const size_t depth = drawDepth;
  if (depth == drawLists.size()) {
    drawLists.emplace_back();
  }
  drawLists[depth] = widget.GetChildren();
  ++drawDepth;
  for (size_t i = 0; i < drawLists[depth].size(); ++i) {
    CPwWidget *const child = drawLists[depth][i];
    // A hidden widget hides its whole subtree, whereas one that declines KIND_DRAW below is
    // skipped alone and its children are still drawn.
    if (!child->IsVisible()) {
      continue;
    }
    if (child->Accepts(KIND_DRAW)) {
      child->Draw(context);
    }
    Draw_Subtree(*child, context);
  }
  // Frees this level's list for the next sibling's children while keeping its memory.
  --drawDepth;
}

void CPwApplication::DrawTooltip(Draw_context &context, void *const argument) {
  CPwApplication &application = *static_cast<CPwApplication *>(argument);
  CPwWidget *const widget = application.hovered;
  if (widget == nullptr || application.tooltipSkin == nullptr) {
    return;
  }
  const std::wstring *const text = widget->GetTooltipText();
  if (text == nullptr) {
    return;
  }
  if (widget->TooltipFollowsCursor()) {
    // Overwrites the point of entry stored by OnIdle; otherwise the tooltip stays where the cursor
    // came in.
    application.GetCursorPos(application.tooltipX, application.tooltipY);
  }
  application.tooltipSkin->DrawTooltip(context, application.tooltipX, application.tooltipY, *text);
}
// Blocks in a nested loop until the box is answered, so the caller's pass stands still while
// frames go on being rendered.
int32_t CPwApplication::MessageBox(const std::wstring &title, const std::wstring &text, const int32_t type,
                                   const bool runIdle) {
  if (!inputHook && !platform::Has_Display()) {
    // No one could ever answer: a headless run without scripted input
    // logs the box and takes its default answer.
    return PwNativeMessageBox(title, text, type);
  }
  CPwMessageBox *const box = new CPwMessageBox;
  if (cursor != nullptr && renderer != nullptr) {
    renderer->Set_Cursor_Sprite(cursor);
  }
  box->SetSkin(messageBoxSkin, true);
  box->SetTitle(title);
  box->SetTitleBar(true);
  box->ShowCloseButton(false);
  box->SetText(text);
  box->SetCaptions(okCaption, cancelCaption, yesCaption, noCaption);
  box->SetType(type);
  box->SetMovable(false);
  box->Show(true);
  // With no font name set, the box keeps the font it already has.
  if (!messageBoxFont.empty()) {
    box->SetFont(messageBoxFont, true);
  }
  // The box takes the keyboard, so that Enter and Esc answer it.
  AddChild(box);
  SetFocus(box);
  if (!RunModal(box, runIdle)) {
    // Destroyed by someone else while it ran: closed, as far as the
    // caller is concerned.
    return PW_ANSWER_NO;
  }
  // Read before Destroy, after which the box must not be used. RunModal left it a child of the
  // application, because AddChild came before it.
  const int32_t result = box->GetResult();
  box->Destroy();
  return result;
}
