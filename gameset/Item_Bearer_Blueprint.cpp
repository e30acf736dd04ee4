/*
 * Reads which items a kind's objects start with and which ones are displayed, and lets callers
 * walk the displayed ones. The cursor belongs to the caller, so several walks can run over the
 * same blueprint at once. A walk starts with First_Displayed_Item and goes on with
 * Next_Displayed_Item until -1.
 */
#include "gameset/Item_Bearer_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Item_Declaration_Registry.h"

#include <algorithm>

void Parse_Starting_Item(Text_File_Parser &parser, Item_Value_Map &startingItems) {
  const int16_t item = Item_Declaration_Registry::Parse_Item_Index(parser);
  float amount = 0.0f;
  parser.Read_Float(amount, CONSUME);
  if (item < 0 || amount == 0.0f) {
    return;
  }
  // A later line for the same item overwrites the earlier one: 5 then 7 leaves 7, while 5 then 0
  // leaves 5.
  startingItems.Set_Value(item, amount);
}

bool Item_Bearer_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_STARTS_WITH_ITEM:
      Parse_Starting_Item(parser, startingItems);
      return true;
    case GSK_DISPLAYS_ITEM:
      Parse_Displays_Item(parser);
      return true;
    default:
      return false;
  }
}

void Item_Bearer_Blueprint::Parse_Displays_Item(Text_File_Parser &parser) {
  const int16_t item = Item_Declaration_Registry::Parse_Item_Index(parser);
  if (item < 0 || std::find(displayedItems.begin(), displayedItems.end(), item) != displayedItems.end()) {
    return;
  }
  displayedItems.push_back(item);
}

int16_t Item_Bearer_Blueprint::First_Displayed_Item(Displayed_Item_Cursor &cursor) const {
  cursor.position = 0;
  return Displayed_Item_At(cursor);
}

int16_t Item_Bearer_Blueprint::Next_Displayed_Item(Displayed_Item_Cursor &cursor) const {
  // Without this test a finished cursor would step from -1 to 0 and start the walk again.
  if (cursor.position < 0) {
    return -1;
  }
  cursor.position++;
  return Displayed_Item_At(cursor);
}

int16_t Item_Bearer_Blueprint::Displayed_Item_At(Displayed_Item_Cursor &cursor) const {
  // With two displayed items, positions 0 and 1 give items and position 2 ends the walk.
  if (cursor.position < 0 || cursor.position >= static_cast<int32_t>(displayedItems.size())) {
    cursor.position = -1;
    return -1;
  }
  return displayedItems[static_cast<size_t>(cursor.position)];
}
