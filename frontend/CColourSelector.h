#pragma once

#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwPushButton.h"
#include "PelmWindows/CPwWidget.h"

#include <cstdint>
#include <vector>

class CPwBitmap;

// The lobbies' colour picker: eight colour buttons in two columns. A click
// on one reports event 90000 with the button as sender to the selector's
// commands; the lobby asks the server for that colour and marks the
// answers: taken (a tick for the local player's own colour, a cross for
// another player's) or free.
class CColourSelector : public CPwWidget, public CPwCommandHandler {
 public:
  // A colour button was clicked; the sender's widget id is its colour.
  static constexpr int32_t EVENT_COLOUR_CLICKED = 90000;
  static constexpr int32_t FIRST_COLOUR = 1;
  static constexpr int32_t COLOUR_COUNT = 8;
  // Whether a colour index a peer reports names one of the items.
  static constexpr bool Is_Colour(const int32_t colour) {
    return colour >= FIRST_COLOUR && colour < FIRST_COLOUR + COLOUR_COUNT;
  }

  class CColourItem;

  CColourSelector() = default;

  void OnDestroy() override;

  // Once the selector is placed: the eight buttons, colours 1 to 8, in two
  // columns of four rows.
  void CreateItems();
  // own: the local player holds the colour. Nothing for a colour without a
  // button.
  void MarkTaken(int32_t colour, bool own);
  void MarkFree(int32_t colour);
  // Every colour free, as for a new session.
  void ClearAll();
  bool HasOwnColour() const;

  const std::vector<CColourItem *> &Get_Items() const { return items; }
  // Null for a colour without a button.
  CColourItem *Find_Item(int32_t colour) const;

 protected:
  ~CColourSelector() override = default;

 private:
  std::vector<CColourItem *> items;
};

// One colour of the selector. Its widget id is its colour index; pressed
// means someone holds the colour.
class CColourSelector::CColourItem : public CPwPushButton {
 public:
  // The colour's fill stands this far inside the button's edge, in pixels.
  static constexpr float COLOUR_INSET = 3.0f;

  CColourItem() = default;

  void OnCreate() override;
  void OnDestroy() override;
  void Draw(Draw_context &context) override;
  // Toggles the look at once, as every push button, and then tells the
  // selector.
  void OnLButtonUp(int32_t x, int32_t y, uint32_t keyFlags) override;

  // Taken: pressed, with the tick when own, else the cross.
  void Mark_Taken(bool own);
  void Mark_Free();
  bool Is_Own() const { return own; }
  CPwBitmap *Get_Cross() const { return cross; }
  CPwBitmap *Get_Tick() const { return tick; }

 protected:
  ~CColourItem() override = default;

 private:
  CPwBitmap *cross = nullptr;
  CPwBitmap *tick = nullptr;
  bool own = false;
};
