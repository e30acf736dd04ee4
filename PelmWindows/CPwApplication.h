#pragma once

#include "PelmWindows/CPwRenderer.h"
#include "PelmWindows/CPwWindow.h"
#include "PelmWindows/PwMessageBox.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

class CPwCaret;
class CPwFocus;
class CPwSkin;

namespace platform {
class Window;
struct Window_Message;
}  // namespace platform

// The root of the widget tree and the owner of the main loop: it pumps the
// window's messages, renders one engine frame per pass, advances the caret,
// runs the idle step, and sends keys to the focused widget and the mouse to
// the deepest accepting widget under the cursor (with capture, hover,
// focus moves and window activation). The same loop, re-entered, runs
// modal widgets, while which hit testing is confined to the newest one.
//
// One per program. The shell's application class derives from it and is
// stored as the singleton when constructed; Instance makes a plain one
// only when none exists.
class CPwApplication : public CPwWindow {
 public:
  static constexpr uint32_t ID_LOW = 0xEDC54B4D;
  static constexpr uint32_t ID_HIGH = 0x2D93B77A;

  // Window messages, as the dispatch table knows them.
  static constexpr uint32_t WM_DESTROY = 0x0002;
  static constexpr uint32_t WM_SIZE = 0x0005;
  static constexpr uint32_t WM_QUIT = 0x0012;
  static constexpr uint32_t WM_KEYDOWN = 0x0100;
  static constexpr uint32_t WM_KEYUP = 0x0101;
  static constexpr uint32_t WM_CHAR = 0x0102;
  static constexpr uint32_t WM_MOUSEMOVE = 0x0200;
  static constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
  static constexpr uint32_t WM_LBUTTONUP = 0x0202;
  static constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
  static constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
  static constexpr uint32_t WM_RBUTTONUP = 0x0205;
  static constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
  static constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
  static constexpr uint32_t WM_EXITSIZEMOVE = 0x0232;
  static constexpr uint32_t SIZE_RESTORED = 0;
  static constexpr uint32_t SIZE_MINIMIZED = 1;
  static constexpr uint32_t SIZE_MAXIMIZED = 2;

  // Before Init the screen is taken to be the game's default window size.
  static constexpr int32_t DEFAULT_SCREEN_WIDTH = 800;
  static constexpr int32_t DEFAULT_SCREEN_HEIGHT = 600;

  static CPwApplication &Instance();
  // True once an application object exists (the shell's or a plain one).
  static bool Exists();

  // Stores this object as the singleton when there is none yet.
  CPwApplication();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;
  void RemoveChild(CPwWidget *child) override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;

  virtual uint32_t GetTime();
  // The renderer (borrowed) must outlive the application or be replaced
  // by ending it first. Once only.
  virtual void Init(CPwRenderer *renderer);
  // Forgets the hovered widget and renders one frame at once, while a long
  // task holds the loop.
  virtual void RedrawNow();
  // True when the message was handled; false lets it go on to the system.
  virtual bool OnMessage(uint32_t message, uint32_t wParam, uint32_t lParam);
  // Caret and hover tracking; the shell drives the game after it.
  virtual void OnIdle();
  virtual CPwWidget *HitTest(int32_t kind, int32_t x, int32_t y);
  virtual void Activate(CPwWidget *window);

  // The main loop, until the program quits.
  void Run(bool runIdle);
  // The loop for one modal widget, until EndModal, its destruction or
  // removal, or quit. False when the widget was destroyed meanwhile: it
  // must not be touched again.
  bool RunModal(CPwWidget *widget, bool runIdle);
  // One pass of input for a widget that waits modally outside a loop of its
  // own (a wait that holds the frame loop): the input hook runs and the
  // window's messages are handled with the widget innermost.
  void Modal_Input_Pass(CPwWidget *widget);
  // Ends the innermost loop after its current pass.
  void EndModal() { running = false; }
  // Ends every loop.
  void Quit() { quit = true; }
  bool IsQuitting() const { return quit; }
  bool IsRunning() const { return running; }

  // The window whose messages the loops pump (borrowed; null: none).
  void SetMessageWindow(platform::Window *window) { messageWindow = window; }
  // Runs at the start of every pass of every loop, main or modal, before
  // the messages are pumped (input replay posts its messages there).
  void SetInputHook(std::function<void()> hook) { inputHook = std::move(hook); }
  // Hands one message of the platform window to OnMessage in window terms.
  virtual bool Dispatch_Window_Message(const platform::Window_Message &message);

  CPwWidget *GetFocus() const;
  void SetFocus(CPwWidget *widget);
  // The cursor in client pixels, truncated toward zero; 0, 0 when unknown.
  void GetCursorPos(int32_t &x, int32_t &y) const;
  int32_t GetScreenWidth() const;
  int32_t GetScreenHeight() const;
  // Null before Init or when the font does not load.
  Font_reference *LoadFont(const std::string &fontName) const;
  CPwRenderer *GetRenderer() const { return renderer; }

  void SetBackground(const char *imageName);
  void SetCursor(const std::string &imageName);
  void SetTooltipFont(const std::string &fontName);
  Font_reference *GetTooltipFont() const { return tooltipFont; }
  void SetMessageBoxTexts(const std::wstring &ok, const std::wstring &cancel, const std::wstring &yes,
                          const std::wstring &no);
  void SetMessageBoxSkin(CPwSkin *skin) { messageBoxSkin = skin; }
  void SetTooltipSkin(CPwSkin *skin) { tooltipSkin = skin; }
  CPwSkin *GetMessageBoxSkin() const { return messageBoxSkin; }
  CPwSkin *GetTooltipSkin() const { return tooltipSkin; }
  const std::string &Message_Box_Font() const { return messageBoxFont; }
  void Set_Message_Box_Font(const std::string &fontName) { messageBoxFont = fontName; }

  // The modal box of the toolkit: 1 OK, 4 Cancel, 2 Yes, 3 No (also when
  // it was closed another way). Without a display and without scripted
  // input (an input hook) nobody could answer: the box is logged and
  // answered as the native box does headless.
  int32_t MessageBox(const std::wstring &title, const std::wstring &text, int32_t type, bool runIdle);

  // Render callbacks of the two views.
  static void DrawWidgetTree(Draw_context &context, void *application);
  static void DrawTooltip(Draw_context &context, void *application);
  // The sprite scaled over the pixel rectangle; nothing without a sprite.
  static void PwDrawTexture(float left, float top, float right, float bottom, const Sprite *sprite,
                            Draw_context &context);

  bool IsInitialised() const { return initialised; }
  CPwWidget *GetHovered() const { return hovered; }
  CPwWidget *GetActiveWindow() const { return activeWindow; }
  CPwWidget *GetCaptured() const { return captured; }
  CPwWidget *GetOpenPopup() const { return openPopup; }
  // The popup closes on a left click outside it.
  void SetOpenPopup(CPwWidget *popup);
  const std::list<CPwWidget *> &GetModalList() const { return modalList; }
  int32_t GetTooltipX() const { return tooltipX; }
  int32_t GetTooltipY() const { return tooltipY; }
  CPwCaret *GetCaret() const { return caret; }
  uint64_t Redraw_Count() const { return redrawCount; }

  // The widget holding the mouse capture (one per program).
  static bool IsCaptureSet();
  // The widget under the latest left press, set before the focused widget
  // is asked whether it may lose the focus.
  static CPwWidget *GetPendingClickTarget();

 protected:
  ~CPwApplication() override;

 private:
  void Loop(bool runIdle);
  void Render_Frame();
  void Pump_Messages();
  void Forget_Modal(CPwWidget *widget);
  void Forget_Hovered();
  void Release_Capture();
  bool Dispatch_Character(uint32_t codePoint);
  bool On_Left_Button_Down(int32_t x, int32_t y, uint32_t keyFlags);
  bool On_Left_Button_Up(int32_t x, int32_t y, uint32_t keyFlags);
  bool On_Right_Button_Up(int32_t x, int32_t y, uint32_t keyFlags);
  bool On_Left_Button_Down_Focus(CPwWidget *target);
  void Activate_Ancestor_Window(CPwWidget *widget);
  void Draw_Subtree(CPwWidget &widget, Draw_context &context);

  // Program-wide, as the capture is.
  static bool captureSet;
  static CPwWidget *pendingClickTarget;

  CPwFocus *focus = nullptr;
  CPwCaret *caret = nullptr;
  bool running = false;
  bool quit = false;
  CPwRenderer *renderer = nullptr;
  std::unique_ptr<CPwRenderer::View> treeView;
  std::unique_ptr<CPwRenderer::View> tooltipView;
  bool backgroundShown = false;
  CPwWidget *openPopup = nullptr;
  CPwWidget *hovered = nullptr;
  CPwWidget *activeWindow = nullptr;
  CPwWidget *captured = nullptr;
  bool initialised = false;
  Sprite *backgroundSprite = nullptr;
  Sprite *cursor = nullptr;
  CPwSkin *messageBoxSkin = nullptr;
  CPwSkin *tooltipSkin = nullptr;
  Font_reference *tooltipFont = nullptr;
  int32_t tooltipX = 0;
  int32_t tooltipY = 0;
  std::string messageBoxFont;
  std::wstring okCaption;
  std::wstring cancelCaption;
  std::wstring yesCaption;
  std::wstring noCaption;
  std::list<CPwWidget *> modalList;
  // One per running RunModal, innermost last: tells it whether its widget
  // was destroyed during its loop.
  struct Modal_Frame {
    CPwWidget *widget;
    bool destroyed;
  };
  std::vector<Modal_Frame *> modalFrames;
  platform::Window *messageWindow = nullptr;
  std::function<void()> inputHook;
  uint64_t redrawCount = 0;
  // The children being drawn at each depth of the tree, kept from frame to
  // frame so that drawing the tree allocates nothing.
  std::vector<std::vector<CPwWidget *>> drawLists;
  size_t drawDepth = 0;
};
