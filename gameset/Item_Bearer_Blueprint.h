#pragma once

#include "gameset/Item_Value_Map.h"
#include "gameset/Manifestor_Blueprint.h"

#include <cstdint>
#include <vector>

// The layer of the kinds whose objects carry items: the amounts they start
// with and the items the interface shows for them.
class Item_Bearer_Blueprint : public virtual Manifestor_Blueprint {
 public:
  // A cursor of the displayed items; a fresh one points at nothing.
  struct Displayed_Item_Cursor {
    int32_t position = -1;
  };

  explicit Item_Bearer_Blueprint(Text_File_Parser &parser) : Manifestor_Blueprint(parser) {}

  // STARTS_WITH_ITEM and DISPLAYS_ITEM; false for any other keyword.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // -1 when there is no entry, which also clears the cursor.
  int16_t First_Displayed_Item(Displayed_Item_Cursor &cursor) const;
  int16_t Next_Displayed_Item(Displayed_Item_Cursor &cursor) const;
  const std::vector<int16_t> &Get_Displayed_Items() const { return displayedItems; }

  // What an object of the kind holds of the item before anything changes it.
  float Get_Starting_Amount(const int16_t item) const { return startingItems.Get_Value(item); }
  const Item_Value_Map &Get_Starting_Items() const { return startingItems; }

 protected:
  // Kinds built only from a base part made elsewhere.
  Item_Bearer_Blueprint() = default;

 private:
  int16_t Displayed_Item_At(Displayed_Item_Cursor &cursor) const;
  void Parse_Displays_Item(Text_File_Parser &parser);

  std::vector<int16_t> displayedItems;
  Item_Value_Map startingItems;
};

// STARTS_WITH_ITEM's line: an undeclared item, or an amount of exactly 0,
// leaves the map as it was. Shared with the terrains.
void Parse_Starting_Item(Text_File_Parser &parser, Item_Value_Map &startingItems);
