/*
 * Tests how item bearers hold their starting amounts and displayed items, and how a single item
 * modification line is read and applied. The bearers are terrain zones found by name after
 * Items.gsf is loaded. The modifications are parsed from one-line texts while that set is current,
 * because their item names have to be resolved to indexes, and each is then asked to make a change
 * for a server object.
 */
#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Item_Modification_Blueprint.h"
#include "gameset/Terrain_Zone_Blueprint.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "tests/core/Memory_File.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <memory>

namespace item_bearer_blueprint_test {

namespace {

enum { FOOD = 0, WOOD = 1, GOLD = 2 };

std::vector<int16_t> Displayed_Items(const Item_Bearer_Blueprint &bearer) {
  std::vector<int16_t> items;
  Item_Bearer_Blueprint::Displayed_Item_Cursor cursor;
  // The first call sets the cursor and later calls move it on; -1 marks the end and so can never
  // stand for an item.
  for (int16_t item = bearer.First_Displayed_Item(cursor); item != -1; item = bearer.Next_Displayed_Item(cursor)) {
    items.push_back(item);
  }
  // Past the end the cursor stays cleared.
  EXPECT_EQ(bearer.Next_Displayed_Item(cursor), -1);
  EXPECT_EQ(cursor.position, -1);
  return items;
}

// The parser must stand on the ITEM_MODIFICATION keyword before the constructor reads the rest of
// the line. It is gone when this returns, so the blueprint is used without it.
std::unique_ptr<Item_Modification_Blueprint> Read_Modification(const std::string &line) {
  const std::string text = line + "\n";
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &Game_Set_Keyword_Table());
  EXPECT_TRUE(parser.Next_Keyword());
  return std::make_unique<Item_Modification_Blueprint>(parser);
}

}  // namespace

TEST_F(Game_Set_Test, ItemBearersKeepNonZeroStartingAmountsAndListDisplayedItemsOnce) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Items.gsf"))) << Game_Set::Get_Load_Error();
  const Terrain_Zone_Blueprint *const orchard = Terrain_Zone_Blueprint::Registry.Find_By_Name("Orchard");
  ASSERT_NE(orchard, nullptr);
  EXPECT_STREQ(orchard->Get_Type_Name(), "Terrain Zone");

  EXPECT_FLOAT_EQ(orchard->Get_Starting_Amount(FOOD), 5.0f);
  EXPECT_FLOAT_EQ(orchard->Get_Starting_Amount(WOOD), 7.5f);
  EXPECT_FLOAT_EQ(orchard->Get_Starting_Amount(GOLD), 0.0f);
  // Only Food and Wood have an entry; the amount of 0 for Gold is the answer for an item without
  // one.
  EXPECT_EQ(orchard->Get_Starting_Items().Get_Values().size(), 2u);
  // Wood comes before Food although its index is higher, so the list does not follow the item
  // indexes.
  EXPECT_EQ(Displayed_Items(*orchard), (std::vector<int16_t>{WOOD, FOOD}));

  EXPECT_TRUE(orchard->Get_Default_To_Neutral_Player());
  EXPECT_EQ(orchard->Get_Tooltip_Key(), "ORCHARD_TIP");

  const Terrain_Zone_Blueprint *const barren = Terrain_Zone_Blueprint::Registry.Find_By_Name("Barren");
  ASSERT_NE(barren, nullptr);
  EXPECT_TRUE(Displayed_Items(*barren).empty());
  // A cursor that was never given to First_Displayed_Item must already count as being at the end.
  Item_Bearer_Blueprint::Displayed_Item_Cursor fresh;
  EXPECT_EQ(barren->Next_Displayed_Item(fresh), -1);
}

TEST_F(Game_Set_Test, ItemModificationsReadTheirOperationItemAndAmount) {
  ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Items.gsf"))) << Game_Set::Get_Load_Error();
  struct Case {
    const char *line;
    bool valid;
    int32_t operation;
    int16_t item;
  };
  // Item names match in any letter case, as "wood" does. The parts read before a failure are kept:
  // an unknown item gives -1 beside its INCREASE, and a bad or missing amount leaves the item set
  // but the blueprint not OK.
  const Case cases[] = {
      {"ITEM_MODIFICATION INCREASE \"Food\" CONSTANT 4", true, Item_Change::INCREASE, FOOD},
      {"ITEM_MODIFICATION REDUCE \"wood\" CONSTANT 4", true, Item_Change::REDUCE, WOOD},
      {"ITEM_MODIFICATION SCALE \"Gold\" CONSTANT 4", true, Item_Change::SCALE, GOLD},
      {"ITEM_MODIFICATION REPLACE \"Gold\" CONSTANT 4", true, Item_Change::REPLACE, GOLD},
      // A misspelt operation replaces.
      {"ITEM_MODIFICATION INCRAESE \"Gold\" CONSTANT 4", true, Item_Change::REPLACE, GOLD},
      {"ITEM_MODIFICATION INCREASE \"Silk\" CONSTANT 4", false, Item_Change::INCREASE, -1},
      {"ITEM_MODIFICATION INCREASE \"Food\" NONSENSE 4", false, Item_Change::INCREASE, FOOD},
      {"ITEM_MODIFICATION INCREASE \"Food\"", false, Item_Change::INCREASE, FOOD},
  };
  Server_Side_Object object(7);
  for (const Case &test : cases) {
    SCOPED_TRACE(test.line);
    const std::unique_ptr<Item_Modification_Blueprint> modification = Read_Modification(test.line);
    EXPECT_EQ(modification->OK, test.valid);
    EXPECT_EQ(modification->Get_Operation(), test.operation);
    EXPECT_EQ(modification->Get_Item(), test.item);
    // A blueprint that is not OK makes no change at all and returns null, so a caller has to check
    // the result.
    const std::unique_ptr<Item_Change> change = modification->Make_Modification(object);
    EXPECT_EQ(change != nullptr, test.valid);
    if (change != nullptr) {
      EXPECT_EQ(change->operation, test.operation);
      EXPECT_EQ(change->item, test.item);
      EXPECT_FLOAT_EQ(change->amount, 4.0f);
    }
  }
}

}  // namespace item_bearer_blueprint_test
