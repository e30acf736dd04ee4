/*
 * Draws one colour button and lays a tick or a cross over it while the colour is taken. OnCreate
 * makes both marks as children; Mark_Taken then shows one and hides the other, and Mark_Free hides
 * both. A click on an enabled button goes to the parent as EVENT_COLOUR_CLICKED, with the button
 * as sender, and the button leaves its own marks as they are.
 */
#include "frontend/CColourSelector.h"

#include "PelmWindows/Destroy_Widget.h"
#include "frontend/Player_Colour_ARGB.h"
#include "frontend/Retail_window.h"

#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwSkin.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Draw_context.h"

namespace {

// A tick or cross over the colour: seen, never clicked, so that a click on
// a taken colour still reaches its button.
class Mark_Bitmap : public CPwBitmap {
 public:
  bool Accepts(const int32_t kind) const override { return kind == KIND_DRAW; }

 protected:
  ~Mark_Bitmap() override = default;
};

CPwBitmap *Make_Mark(CPwWidget &item, const char *name, const char *image) {
  CPwBitmap *const mark = new Mark_Bitmap;
  mark->SetName(name);
  mark->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
  item.AddChild(mark);
  mark->SetImage(image);
  return mark;
}

}  // namespace

void CColourSelector::CColourItem::OnCreate() {
  CPwPushButton::OnCreate();
  if (cross == nullptr) {
    cross = Make_Mark(*this, "Cross bitmap", "interface\\frontend\\cross.tga");
  }
  if (tick == nullptr) {
    tick = Make_Mark(*this, "tick bitmap", "interface\\frontend\\tick.tga");
  }
}

void CColourSelector::CColourItem::OnDestroy() {
  Destroy_Widget(cross);
  Destroy_Widget(tick);
  CPwPushButton::OnDestroy();
}

void CColourSelector::CColourItem::Draw(Draw_context &context) {
  Retail_window::Get_Game_Skin()->DrawPushButton(context, *this);
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  // The button's id is the number of the player colour it stands for.
  const Colour colour(Player_Colour_ARGB(GetId()));
  // The fill is inset on all four sides, so the edge of the skin's button stays visible around it.
  context.Fill_Rect(left + COLOUR_INSET, top + COLOUR_INSET, right - COLOUR_INSET, bottom - COLOUR_INSET, colour,
                    colour, colour, colour);
}

void CColourSelector::CColourItem::OnLButtonUp(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  CPwPushButton::OnLButtonUp(x, y, keyFlags);
  if (!IsEnabled()) {
    return;
  }
  // A parent that handles no commands is told nothing.
  if (auto *const selector = dynamic_cast<CPwCommandHandler *>(GetParent())) {
    selector->Dispatch(CColourSelector::EVENT_COLOUR_CLICKED, this);
  }
}

void CColourSelector::CColourItem::Mark_Taken(const bool ownColour) {
  // The button looks pressed whoever holds the colour; own and the choice of mark tell the two
  // cases apart.
  SetPressed(true);
  own = ownColour;
  if (tick != nullptr) {
    tick->Show(ownColour);
  }
  if (cross != nullptr) {
    cross->Show(!ownColour);
  }
}

void CColourSelector::CColourItem::Mark_Free() {
  SetPressed(false);
  own = false;
  if (tick != nullptr) {
    tick->Show(false);
  }
  if (cross != nullptr) {
    cross->Show(false);
  }
}
