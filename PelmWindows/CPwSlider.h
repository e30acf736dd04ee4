#pragma once

#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwWidget.h"

#include <cstdint>

class CPwSliderMarker;

// An integer value between 0 and a maximum, shown as a track with a thumb.
// A click on the track or a drag of the thumb reports 4001 or 4002 once per
// unit the value rises or falls, then 4000.
class CPwSlider : public CPwWidget, public CPwCommandHandler {
 public:
  static constexpr uint32_t ID_LOW = 0xE903403B;
  static constexpr uint32_t ID_HIGH = 0x38570453;

  static constexpr float DEFAULT_THUMB_WIDTH = 0.1f;

  CPwSlider();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  // A thumb destroyed from outside is forgotten.
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;
  void SetSkin(CPwSkin *skin, bool recursive) override;
  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;
  void Layout() override;
  void OnLButtonDown(int32_t x, int32_t y, uint32_t keyFlags) override;

  // Ignored outside 0 ... the maximum; reports nothing.
  void SetPos(int32_t newValue);
  int32_t GetPos() const { return value; }
  // A value left outside the new maximum is kept, and so is the thumb.
  void SetRange(int32_t newMaximum);
  // Moves to the unit under the pixel, reporting the steps on the way;
  // returns the owner's answer to 4000.
  int32_t MoveTo(int32_t x, int32_t y);

  int32_t GetMaximum() const { return maximum; }
  float GetThumbWidth() const { return thumbWidth; }
  CPwSliderMarker *GetThumb() const { return thumb; }

 protected:
  ~CPwSlider() override;

 private:
  void Place_Thumb();

  CPwSliderMarker *thumb;
  int32_t maximum = 0;
  int32_t value = 0;
  // Fraction of the slider's width.
  float thumbWidth = DEFAULT_THUMB_WIDTH;
};
