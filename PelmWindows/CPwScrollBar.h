#pragma once

#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwWidget.h"

#include <cstdint>
#include <string>

class CPwScrollBarBackground;
class CPwScrollBarButton;
class CPwScrollBarMarker;

// An integer position between 0 and a range, shown as a track with a thumb
// between two arrow buttons. Every step is asked of the owner first: event
// 2000 (back) or 2001 (forward) answered 0 lets the bar move. A jump by the
// track or the thumb reports one step event per unit crossed, then 2002.
// The thumb has the size of an arrow button whatever the range.
class CPwScrollBar : public CPwWidget, public CPwCommandHandler {
 public:
  static constexpr uint32_t ID_LOW = 0x907F41B9;
  static constexpr uint32_t ID_HIGH = 0x6BBC7E53;

  static constexpr int32_t HORIZONTAL = 1;
  static constexpr int32_t VERTICAL = 2;

  // Ids of the parts.
  static constexpr int32_t BACK_BUTTON_ID = 36867;
  static constexpr int32_t FORWARD_BUTTON_ID = 36868;
  static constexpr int32_t THUMB_ID = 36869;
  static constexpr int32_t TRACK_ID = 36870;

  // A held arrow button steps once per this many milliseconds at most.
  static constexpr uint32_t REPEAT_INTERVAL = 50;

  CPwScrollBar();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  // A part destroyed from outside is forgotten.
  int32_t OnNotify(CPwWidgetObserver *sender, int32_t event) override;
  // The parts take the value too.
  void SetFont(const std::string &fontName, bool recursive) override;
  void SetSkin(CPwSkin *skin, bool recursive) override;
  void SetColour(uint32_t argb, bool recursive) override;
  void OnCreate() override;
  void OnDestroy() override;
  // Steps while an arrow button is held, then draws the parts.
  void Draw(Draw_context &context) override;
  // Square arrow buttons at the ends, the track between them.
  void Layout() override;
  // The arrows of the bar's orientation step it.
  void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;

  void SetRange(int32_t newRange);
  // Ignored outside 0 ... the range.
  void SetPos(int32_t newPosition);
  void SetOrientation(int32_t newOrientation);
  // Moves to the place of the track under the pixel, reporting each unit
  // crossed; returns the owner's answer to 2002.
  int32_t JumpTo(int32_t x, int32_t y);

  int32_t GetRange() const { return range; }
  int32_t GetPos() const { return position; }
  int32_t GetOrientation() const { return orientation; }
  float GetThumbSize() const { return thumbSize; }
  CPwScrollBarButton *GetBackButton() const { return backButton; }
  CPwScrollBarButton *GetForwardButton() const { return forwardButton; }
  CPwScrollBarMarker *GetThumb() const { return thumb; }
  CPwScrollBarBackground *GetTrack() const { return track; }

 protected:
  ~CPwScrollBar() override;

 private:
  void Place_Thumb();
  void Lay_Out_Horizontal(float width, float height);
  void Lay_Out_Vertical(float width, float height);
  void Step_Back();
  void Step_Forward();
  void Repeat_Held_Buttons();

  CPwScrollBarButton *backButton = nullptr;
  CPwScrollBarButton *forwardButton = nullptr;
  CPwScrollBarMarker *thumb = nullptr;
  CPwScrollBarBackground *track = nullptr;
  int32_t range = 100;
  int32_t position = 0;
  // Fraction of the track's length.
  float thumbSize = 0.0f;
  int32_t orientation = HORIZONTAL;
  uint32_t lastRepeat = 0;
};
