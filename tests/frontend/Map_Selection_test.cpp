/*
 * Checks how multiplayer maps are found, described and offered for choice. The first tests feed
 * header text straight to the scanner's parsing functions; the fixture then writes a small game
 * root to disk, mounts it and builds the selection window over it. Data runs from the level files
 * through the scan into map records, and from there, filtered by known name and minimum players,
 * into the list's rows. The root holds no translated texts, so names appear as "Missing: " and
 * their key. The file manager is global and must be mounted before the window is built.
 */
#include "tests/PelmWindows/Fake_Renderer.h"

#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailMultiplayerMapSelection.h"
#include "frontend/Multiplayer_Map_Scan.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_list_box.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/Destroy_Widget.h"
#include "core/Game_file_manager.h"
#include "platform/Registry.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace map_selection_test {

namespace {

// Builds the text of a minimal level: the human players' line stands before LEVEL, in the part the
// header reader looks at, and the scenario path is the MAP value. An empty scenario gives MAP "".
std::string Level(const std::string &humans, const std::string &scenario) {
  return "FORMAT SCENARIO\nGAME_SET \"Sets\\Demo.gsf\"\n" + humans + "\nLEVEL 1 \"Skirmish Level\"\n  MAP \"" +
         scenario + "\"\nEND_LEVEL 1\n";
}

// The first number is the count and the following ones are slots, separated by any mix of spaces,
// tabs and line breaks. Slots end at the count, at the first word that is no number, or after 16,
// whichever comes first. The count itself is kept as written, 17 for instance, but a huge one is
// cut to 1000000.
TEST(Multiplayer_Map_Scan, ReadsTheHumanPlayersAndTheirSlotsFromTheHeader) {
  const struct {
    const char *header;
    int32_t humans;
    std::set<int32_t> slots;
  } cases[] = {
      {"NUM_HUMAN_PLAYERS 2 11 12\n", 2, {11, 12}},
      {"NUM_HUMAN_PLAYERS\n\t3  4\n5 6 LEVEL", 3, {4, 5, 6}},
      // The count promises more slots than follow.
      {"NUM_HUMAN_PLAYERS 3 11", 3, {11}},
      {"NUM_HUMAN_PLAYERS 3 11 LEVEL 1", 3, {11}},
      {"NUM_HUMAN_PLAYERS x", 0, {}},
      {"LEVEL 1", 0, {}},
      // A huge count reads no more slots than a session has places.
      {"NUM_HUMAN_PLAYERS 99999999999 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", 1000000,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {"NUM_HUMAN_PLAYERS 16 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", 16,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {"NUM_HUMAN_PLAYERS 17 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", 17,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
  };
  for (const auto &c : cases) {
    Multiplayer_Map_Info info;
    // A leftover slot from an earlier read: it has to be gone afterwards, even when the header has
    // no player line at all.
    info.humanPlayerSlots = {99};
    Multiplayer_Map_Scan::Read_Level_Header(c.header, info);
    EXPECT_EQ(info.humanPlayers, c.humans) << c.header;
    EXPECT_EQ(info.humanPlayerSlots, c.slots) << c.header;
  }
}

// Whitespace, line breaks included, may stand between the keyword and its value. A missing closing
// quote takes the rest of the text, a missing keyword or value gives an empty string, and a value
// one character over VALUE_LENGTH_MAX loses its last character.
TEST(Multiplayer_Map_Scan, QuotedValuesEndAtTheQuoteTheTextOrTheirField) {
  const std::string longest(Multiplayer_Map_Scan::VALUE_LENGTH_MAX, 'a');
  const struct {
    std::string text;
    std::string value;
  } cases[] = {
      {"MAP \"Maps\\A.scn\" x", "Maps\\A.scn"},
      {"MAP\n\t \"B.scn\"", "B.scn"},
      {"MAP \"unterminated", "unterminated"},
      {"MAP", ""},
      {"GAME_SET \"x\"", ""},
      {"MAP \"" + longest + "\"", longest},
      {"MAP \"" + longest + "b\"", longest},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Multiplayer_Map_Scan::Quoted_Value(c.text, "MAP"), c.value) << c.text;
  }
}

// The result is a text key, or null for a file that is not a known map. A different case, an extra
// ending or a missing beginning is enough to make it unknown.
TEST(Multiplayer_Map_Scan, KnownMapsMatchTheWholeNameInItsCase) {
  EXPECT_STREQ(Multiplayer_Map_Scan::Display_Name_Key(L"2 Player Lakes.lvl"), "TWO_PLAYERS_LAKES");
  EXPECT_STREQ(Multiplayer_Map_Scan::Display_Name_Key(L"8 Player Heartland.lvl"), "EIGHT_PLAYERS_HEARTLAND");
  EXPECT_EQ(Multiplayer_Map_Scan::Display_Name_Key(L"2 player lakes.lvl"), nullptr);
  EXPECT_EQ(Multiplayer_Map_Scan::Display_Name_Key(L"2 Player Lakes.lvl.bak"), nullptr);
  EXPECT_EQ(Multiplayer_Map_Scan::Display_Name_Key(L"Lakes.lvl"), nullptr);
}

// A game root whose levels are a few known multiplayer maps for 2, 3, 4 and
// 8 players, a known name in the wrong case and a level of our own.
class Map_Selection : public ::testing::Test {
 protected:
  // Any application or file manager left by an earlier test is removed first, as both are global.
  // Levels are written to the game's data and to the saved area, because the scan has to find
  // both, and all files must exist before the mount.
  void SetUp() override {
    if (CPwApplication::Exists()) {
      CPwApplication::Instance().Destroy();
    }
    Delete_Game_File_Manager();
    root.Write("data.pmp/Maps/Lakes/Lakes.scn", "SCENARIO_VERSION 4\nSCENARIO_MINIMAP \"Maps\\Lakes\\mini.pcx\"\n");
    root.Write("data.pmp/Save_Games/2 Player Lakes.lvl",
               Level("NUM_HUMAN_PLAYERS 2 11 12", "Maps\\Lakes\\Lakes.scn"));
    root.Write("data.pmp/Save_Games/3 Player Plateau.lvl", Level("NUM_HUMAN_PLAYERS 3 11 12 13", "Maps\\None.scn"));
    root.Write("data.pmp/Save_Games/4 Player Midnight.lvl", Level("NUM_HUMAN_PLAYERS 4 1 2 3 4", ""));
    root.Write("saved/Save_Games/8 Player Heartland.lvl", Level("NUM_HUMAN_PLAYERS 8 1 2 3 4 5 6 7 8", ""));
    root.Write("data.pmp/Save_Games/2 player coastline.lvl", Level("NUM_HUMAN_PLAYERS 2 1 2", ""));
    root.Write("data.pmp/Save_Games/Mine.lvl", Level("NUM_HUMAN_PLAYERS 2 1 2", ""));
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);

    app = new CQvApp(settings);
    app->Init(&renderer);
    frontEnd = new Retail_front_end(nullptr, &settings);
    app->AddChild(frontEnd);
    frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    frontEnd->Show(true);
    selection = new CRetailMultiplayerMapSelection(frontEnd);
    selection->Show(false);
    frontEnd->AddChild(selection);
  }
  void TearDown() override {
    // The window's owner (the server lobby) destroys it in the game.
    Destroy_Widget(selection);
    frontEnd->Destroy();
    app->Destroy();
    Delete_Game_File_Manager();
  }

  // Finds the scanned record by its exact file name. When there is none, the test is marked failed
  // and an empty record is returned, so the caller's checks can go on.
  const Multiplayer_Map_Info &Map(const std::wstring &fileName) const {
    for (const auto &map : selection->Get_Maps()) {
      if (map->fileName == fileName) {
        return *map;
      }
    }
    ADD_FAILURE() << "no map";
    // Static, because the function returns a reference that must outlive the call.
    static const Multiplayer_Map_Info none;
    return none;
  }
  std::vector<std::wstring> Offered() const {
    std::vector<std::wstring> rows;
    const Retail_list_box &list = *selection->Get_Map_List();
    for (int32_t row = 0; row < list.GetRowCount(); ++row) {
      rows.push_back(*list.GetItemText(row, 0));
    }
    // Sorted here so that the tests compare which maps are offered and do not depend on the order
    // of the rows.
    std::sort(rows.begin(), rows.end());
    return rows;
  }
  // The minimum is set before the refresh, which fills the rows according to it.
  void Offer_At_Least(int32_t players) {
    selection->SetMinimumPlayers(players);
    selection->RefreshMaps();
  }

  Temp_Directory root;
  platform::Registry store;
  CQvRegistryObj settings{store};
  Fake_Renderer renderer;
  CQvApp *app = nullptr;
  Retail_front_end *frontEnd = nullptr;
  CRetailMultiplayerMapSelection *selection = nullptr;
};

TEST_F(Map_Selection, ScansEveryLevelAndOffersOnlyTheKnownMapsByTheirNames) {
  // Records are kept for all six levels, including the two that are never offered; leaving those
  // out is the list's business.
  ASSERT_EQ(selection->Get_Maps().size(), 6u);
  const Multiplayer_Map_Info &lakes = Map(L"2 Player Lakes.lvl");
  EXPECT_EQ(lakes.path, L"save_games\\2 Player Lakes.lvl");
  EXPECT_EQ(lakes.displayName, L"Missing: TWO_PLAYERS_LAKES");
  EXPECT_EQ(lakes.gameSet, "Sets\\Demo.gsf");
  EXPECT_EQ(lakes.scenario, "Maps\\Lakes\\Lakes.scn");
  EXPECT_EQ(lakes.minimap, "Maps\\Lakes\\mini.pcx");
  EXPECT_EQ(lakes.humanPlayers, 2);
  EXPECT_EQ(lakes.humanPlayerSlots, (std::set<int32_t>{11, 12}));
  // A scenario that cannot be opened leaves no minimap.
  EXPECT_EQ(Map(L"3 Player Plateau.lvl").minimap, "");
  EXPECT_EQ(Map(L"Mine.lvl").displayName, L"");
  EXPECT_EQ(Map(L"2 player coastline.lvl").displayName, L"");

  // A minimum of 0 rules out no map by size, so the two missing rows are missing because their
  // levels have no display name.
  Offer_At_Least(0);
  EXPECT_EQ(Offered(), (std::vector<std::wstring>{L"Missing: EIGHT_PLAYERS_HEARTLAND", L"Missing: FOUR_PLAYERS_MIDNIGHT",
                                                  L"Missing: THREE_PLAYERS_PLATEAU", L"Missing: TWO_PLAYERS_LAKES"}));
  EXPECT_EQ(selection->GetSelectedMap(), nullptr);
}

TEST_F(Map_Selection, TheMinimumHidesSmallerMapsAndTheLastMapIsPreselectedOnlyWhileOffered) {
  // What is remembered is the display name shown in the row, not the file name.
  settings.WriteString("", CRetailMultiplayerMapSelection::LAST_MAP_VALUE, L"Missing: THREE_PLAYERS_PLATEAU");
  Offer_At_Least(3);
  EXPECT_EQ(Offered(), (std::vector<std::wstring>{L"Missing: EIGHT_PLAYERS_HEARTLAND", L"Missing: FOUR_PLAYERS_MIDNIGHT",
                                                  L"Missing: THREE_PLAYERS_PLATEAU"}));
  ASSERT_NE(selection->GetSelectedMap(), nullptr);
  EXPECT_EQ(selection->GetSelectedMap()->fileName, L"3 Player Plateau.lvl");

  // The remembered name is unchanged, but its map for three players is now below the minimum, so
  // nothing is selected in its place.
  Offer_At_Least(4);
  EXPECT_EQ(Offered(),
            (std::vector<std::wstring>{L"Missing: EIGHT_PLAYERS_HEARTLAND", L"Missing: FOUR_PLAYERS_MIDNIGHT"}));
  EXPECT_EQ(selection->GetSelectedMap(), nullptr);

  // The name must match whole.
  settings.WriteString("", CRetailMultiplayerMapSelection::LAST_MAP_VALUE, L"Missing: FOUR_PLAYERS_MIDNIGH");
  // The minimum is still 4, so the map for four players is offered, and only the missing last
  // letter keeps it from being selected.
  selection->RefreshMaps();
  EXPECT_EQ(selection->GetSelectedMap(), nullptr);
}

TEST_F(Map_Selection, TheChosenMapShowsItsPlayersAndIsRememberedWhenTheWindowCloses) {
  Offer_At_Least(2);
  // The window is opened as a menu so that the pop further down really closes it.
  front_end_push_menu(*frontEnd, selection);
  Retail_list_box &list = *selection->Get_Map_List();
  // The row is looked up by its text since the order of the rows is not assumed; -1 stays if it is
  // absent and stops the test before the selection.
  int32_t lakesRow = -1;
  for (int32_t row = 0; row < list.GetRowCount(); ++row) {
    if (*list.GetItemText(row, 0) == L"Missing: TWO_PLAYERS_LAKES") {
      lakesRow = row;
    }
  }
  ASSERT_GE(lakesRow, 0);
  list.SetSelection(lakesRow);
  EXPECT_EQ(selection->Get_Player_Count_Label()->text, L"Missing: NETWORK_MAX_PLAYERS:  2");
  // Clearing the preview empties the label but must not lose the choice: the map is still
  // remembered after the pop.
  selection->ClearPreview();
  EXPECT_EQ(selection->Get_Player_Count_Label()->text, L"");

  front_end_pop_menu(*frontEnd);
  std::wstring remembered;
  settings.ReadString("", CRetailMultiplayerMapSelection::LAST_MAP_VALUE, remembered);
  EXPECT_EQ(remembered, L"Missing: TWO_PLAYERS_LAKES");
}

TEST_F(Map_Selection, TheHeaderIsTheFirstKilobyteOfALevel) {
  // The count's last digit at the header's last byte, then one byte later.
  const std::string keyword = "NUM_HUMAN_PLAYERS 5";
  // The keyword with its digit is 19 characters. With HEADER_BYTES - 19 spaces before it, the 5 is
  // the last byte read and the count is 5; with one space more, the 5 falls outside, the keyword
  // has no number and the count is 0.
  for (const size_t padding : {Multiplayer_Map_Scan::HEADER_BYTES - keyword.size(),
                               Multiplayer_Map_Scan::HEADER_BYTES - keyword.size() + 1}) {
    Multiplayer_Map_Info info;
    const std::string level = std::string(padding, ' ') + keyword;
    root.Write("saved/Save_Games/Long.lvl", level);
    // Mounted anew in each round, so that the scan works on the level just written.
    Delete_Game_File_Manager();
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    const auto maps = Multiplayer_Map_Scan::Scan(*Game_file_manager::Get());
    const auto found = std::find_if(maps.begin(), maps.end(), [](const auto &m) { return m->fileName == L"Long.lvl"; });
    // Stops the test before the iterator is dereferenced, should the scan have missed the file.
    ASSERT_NE(found, maps.end());
    EXPECT_EQ((*found)->humanPlayers, padding + keyword.size() <= Multiplayer_Map_Scan::HEADER_BYTES ? 5 : 0)
        << padding;
  }
}

}  // namespace

}  // namespace map_selection_test
