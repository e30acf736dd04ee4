#pragma once

#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwWidget.h"

#include <cstdint>
#include <memory>
#include <string>

struct Sprite;

// A button with a caption or images that reports a click (event 1000 with
// itself as sender) on the release of either mouse button, wherever the
// press began. A disabled button reports nothing. It wants the mouse
// capture, so the application keeps sending it the mouse while a button is
// held.
class CPwButton : public CPwWidget, public CPwCommandHandler {
 public:
  static constexpr uint32_t ID_LOW = 0xF6874A16;
  static constexpr uint32_t ID_HIGH = 0xC506B080;

  // Whatever an owner hangs on a button; deleted with it.
  class CUserBlock {
   public:
    virtual ~CUserBlock() = default;
  };

  CPwButton() = default;

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  bool WantsCapture() const override;
  void Draw(Draw_context &context) override;
  void OnHide() override;
  // Releases the images and the user block.
  void OnDestroy() override;
  void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnRButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;
  void OnMouseEnter(int32_t x, int32_t y) override;
  void OnMouseLeave(int32_t x, int32_t y) override;

  // Image file names for the normal, pressed, hover and disabled states;
  // an empty or null name leaves that state without an image. True when
  // neither the normal nor the pressed image loaded.
  bool SetImages(const char *normal, const char *pressed, const char *hover, const char *disabled);
  void SetText(const std::wstring &text) { caption = text; }
  bool IsPressed() const { return pressed; }

  const std::wstring &GetCaption() const { return caption; }
  Sprite *GetNormalImage() const { return normalImage; }
  Sprite *GetPressedImage() const { return pressedImage; }
  Sprite *GetHoverImage() const { return hoverImage; }
  Sprite *GetDisabledImage() const { return disabledImage; }
  bool IsLeftDownHere() const { return leftDownHere; }
  bool IsRightPressed() const { return rightPressed; }
  bool IsHover() const { return hover; }
  // The game's interface makes a button flash to draw the player's eye.
  bool IsFlashing() const { return flashing; }
  void SetFlashing(bool on) { flashing = on; }
  CUserBlock *GetUserBlock() const { return userBlock.get(); }
  void SetUserBlock(std::unique_ptr<CUserBlock> block) { userBlock = std::move(block); }

 protected:
  ~CPwButton() override = default;

  // The shared state of every kind of button, for the kinds that handle
  // the mouse their own way.
  void Set_Pressed_Flag(bool on) { pressed = on; }
  void Set_Left_Down_Here(bool on) { leftDownHere = on; }
  void Set_Hover(bool on) { hover = on; }
  // Event 1000 with this button as sender.
  void Report_Click() { Dispatch(PW_EVENT_CLICK, this); }

 private:
  void Replace_Image(Sprite *&image, const char *fileName);
  void Release_Images();

  std::wstring caption;
  std::unique_ptr<CUserBlock> userBlock;
  Sprite *normalImage = nullptr;
  Sprite *pressedImage = nullptr;
  Sprite *hoverImage = nullptr;
  Sprite *disabledImage = nullptr;
  bool pressed = false;
  bool leftDownHere = false;
  bool rightPressed = false;
  bool hover = false;
  bool flashing = false;
};
