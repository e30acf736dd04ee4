#pragma once

#include "PelmWindows/CPwWidget.h"
#include "PelmWindows/TPwCommand.h"

#include <cstdint>
#include <string>

class CPwButton;
class CPwClientWindow;
struct Sprite;

// A framed widget: an optional title bar with its title, an optional close
// button, a client window that takes the window's children, an optional
// background image, and dragging with the left button. Every dialog, panel
// and menu is one, and so is the application object.
class CPwWindow : public CPwWidget {
 public:
  static constexpr uint32_t ID_LOW = 0xBAD244A5;
  static constexpr uint32_t ID_HIGH = 0xA81C6120;

  // The cross in the top-right corner; its click runs Close.
  class CCloseButton;

  CPwWindow();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  // The client window going away is forgotten.
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;
  // Children go into the client window.
  void AddChild(CPwWidget *child) override;
  void RemoveChild(CPwWidget *child) override;
  bool WantsCapture() const override;
  // Builds the parts once, when the window first joins a parent.
  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;
  void OnShow() override;
  void OnHide() override;
  void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
  // Drags while the left button is held and the window is movable.
  void OnMouseMove(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnMouseEnter(int32_t x, int32_t y) override;

  // Hides the window; the close button runs it, so derived windows change
  // what closing means. Returns 1.
  virtual int32_t Close(CPwWidget *sender);
  virtual CPwWindow *CreateInstance();

  // Also shows or hides the close button.
  void SetTitleBar(bool on);
  void ShowCloseButton(bool on);
  // True when it failed: no name, or an image that does not load (the
  // previous background stays).
  bool SetBackground(const char *imageName);
  // Places the header widget and the client window inside the frame.
  void LayoutFrame();

  void SetTitle(const std::wstring &text) { title = text; }
  const std::wstring &GetTitle() const { return title; }
  bool HasTitleBar() const { return titleBar; }
  bool IsCloseButtonShown() const { return showCloseButton; }
  bool IsCreated() const { return created; }
  bool IsClosed() const { return closed; }
  bool IsMovable() const { return movable; }
  void SetMovable(bool on) { movable = on; }
  Sprite *GetBackground() const { return background; }
  CPwClientWindow *GetClientWindow() const { return clientWindow; }
  // The window's CCloseButton.
  CPwButton *GetCloseButton() const { return closeButton; }
  CPwWidget *GetHeaderWidget() const { return headerWidget; }
  void SetHeaderWidget(CPwWidget *widget) { headerWidget = widget; }

 protected:
  ~CPwWindow() override;

 private:
  void Show_Close_Button_By_Flag();
  void Refresh_Frame();
  void Create_Close_Button();
  void Destroy_Close_Button();
  CPwWidget *Close_Button_Widget() const;

  CPwButton *closeButton = nullptr;
  TPwCommand<CPwWindow> *closeCommand = nullptr;
  CPwClientWindow *clientWindow = nullptr;
  CPwWidget *headerWidget = nullptr;
  int32_t lastMouseX = 0;
  int32_t lastMouseY = 0;
  int32_t mouseX = 0;
  int32_t mouseY = 0;
  bool titleBar = true;
  bool showCloseButton = true;
  bool created = false;
  bool closed = false;
  bool movable = true;
  std::wstring title;
  Sprite *background = nullptr;
};
