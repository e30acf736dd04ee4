/*
 * Fills a widget with a grid of colour buttons and passes taken or free marks on to them by
 * colour. CreateItems has to run first, because marks for a colour not in the list are dropped
 * silently.
 */
#include "frontend/CColourSelector.h"

#include "PelmWindows/Destroy_Widget.h"

void CColourSelector::OnDestroy() {
  for (CColourItem *&item : items) {
    // Clearing the list afterwards keeps later lookups from reaching destroyed buttons.
    Destroy_Widget(item);
  }
  items.clear();
  CPwWidget::OnDestroy();
}

void CColourSelector::CreateItems() {
  constexpr int32_t COLUMNS = 2;
  constexpr float ROW_HEIGHT = 0.25f;
  constexpr float COLUMN_WIDTH = 0.5f;
  for (int32_t colour = FIRST_COLOUR; colour < FIRST_COLOUR + COLOUR_COUNT; ++colour) {
    // Colour 4 gives column 1, row 1, so its rect runs from (0.5, 0.25) to (1, 0.5).
    const int32_t column = (colour - 1) % COLUMNS;
    const int32_t row = (colour - 1) / COLUMNS;
    CColourItem *const item = new CColourItem;
    item->SetId(colour);
    item->SetName("Colour item");
    item->SetRectValues(static_cast<float>(column) * COLUMN_WIDTH, static_cast<float>(row) * ROW_HEIGHT,
                        static_cast<float>(column + 1) * COLUMN_WIDTH, static_cast<float>(row + 1) * ROW_HEIGHT);
    item->Show(true);
    AddChild(item);
    items.push_back(item);
  }
}

CColourSelector::CColourItem *CColourSelector::Find_Item(const int32_t colour) const {
  for (CColourItem *const item : items) {
    if (item->GetId() == colour) {
      return item;
    }
  }
  return nullptr;
}

// Changes this one button; a colour held earlier keeps its mark until MarkFree or ClearAll.
void CColourSelector::MarkTaken(const int32_t colour, const bool own) {
  if (CColourItem *const item = Find_Item(colour)) {
    item->Mark_Taken(own);
  }
}

void CColourSelector::MarkFree(const int32_t colour) {
  if (CColourItem *const item = Find_Item(colour)) {
    item->Mark_Free();
  }
}

void CColourSelector::ClearAll() {
  for (CColourItem *const item : items) {
    item->Mark_Free();
  }
}

bool CColourSelector::HasOwnColour() const {
  for (const CColourItem *const item : items) {
    if (item->Is_Own()) {
      return true;
    }
  }
  return false;
}
