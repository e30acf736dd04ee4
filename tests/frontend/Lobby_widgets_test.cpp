/*
 * Checks the small widgets and helpers of the multiplayer lobby: player colours, the colour
 * selector, the network wait window, the message list and the saved-game list. The tests of plain
 * functions walk tables of inputs and expected values; the widget tests build a real widget on a
 * fixture, drive it with clicks, calls or a stored setting, and read its state back. Positions are
 * compared as offsets from the centre of an 800 x 600 screen. The wrapping tests draw the message
 * list once before reading it, so they see its lines as drawing leaves them.
 */
#include "Front_End_Fixture.h"
#include "tests/PelmWindows/Drawing_Fixture.h"

#include "frontend/CColourSelector.h"
#include "frontend/CLobbyMsgList.h"
#include "frontend/CNetworkMessageWnd.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/Fill_Save_Game_List.h"
#include "clientserver/Player_Colour_Table.h"
#include "frontend/Player_Colour_ARGB.h"

#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwListBox.h"
#include "PelmWindows/TPwCommand.h"
#include "platform/Registry.h"

#include <string>
#include <vector>

namespace lobby_widgets_test {

namespace {

TEST(Player_Colour_ARGB, GivesTheOpaqueTableColourAndTheFirstForIndexEightAndOutside) {
  const struct {
    int32_t index;
    uint32_t argb;
  } cases[] = {
      {-1, 0xFFA76F6F}, {0, 0xFFA76F6F}, {1, 0xFF3030AE}, {7, 0xFF078B8D}, {8, 0xFFA76F6F}, {9, 0xFFA76F6F},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Player_Colour_ARGB(c.index), c.argb) << c.index;
  }
}

// Names are written over dark blue panels and brown ground: the blue is
// lifted toward white until it reads there, every other colour stays.
TEST(Player_Name_ARGB, LiftsOnlyTheColoursTooDarkToReadKeepingTheirHue) {
  const struct {
    int32_t index;
    uint32_t argb;
  } cases[] = {
      {0, 0xFFA76F6F}, {1, 0xFF6E6EC7}, {2, 0xFFD1D319}, {3, 0xFFDE4D4D}, {4, 0xFF49BC49},
      {5, 0xFFB74DB5}, {6, 0xFFFF5F03}, {7, 0xFF289B9C}, {9, 0xFFA76F6F},
  };
  for (const auto &c : cases) {
    // Index 1 is the one lifted: the table's 3030AE has a weighted sum of 48 * 886 + 174 * 114 =
    // 62364, too dark, and all channels move the same share of the way to white, giving 6E6EC7.
    EXPECT_EQ(Player_Name_ARGB(c.index), c.argb) << c.index;
    const uint32_t rgb = c.argb & 0xFFFFFFu;
    // The weights add up to 1000, so the sum is the luma times 1000 and needs no division. For
    // 6E6EC7 it is 110 * 886 + 199 * 114 = 120146.
    EXPECT_GE(299 * (rgb >> 16) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF), PLAYER_TEXT_MIN_LUMA) << c.index;
  }
  // Exactly bright enough stays; one step darker is lifted.
  EXPECT_EQ(Readable_Player_Colour(0x0000FF), 0x6767FFu);
  EXPECT_EQ(Readable_Player_Colour(0x787878), 0x787878u);
  // Grey 0x77 sums to 119000 and grey 0x78 to 120000, so the lift stops at the first step that is
  // bright enough.
  EXPECT_EQ(Readable_Player_Colour(0x777777), 0x787878u);
}

// Records the colours the selector reports.
struct Colour_Recorder {
  int32_t Record(CPwWidget *sender) {
    // An item's widget id is its colour number, so the sender alone tells which colour was
    // clicked.
    colours.push_back(sender->GetId());
    return 1;
  }
  std::vector<int32_t> colours;
};

class Colour_selector : public Front_End_Fixture {
 protected:
  // The base goes first because the selector is added to its application; the items are created
  // once the selector has its rectangle.
  void SetUp() override {
    Front_End_Fixture::SetUp();
    selector = new CColourSelector;
    application->AddChild(selector);
    // 200 x 400 pixels from (100, 100).
    selector->SetRectValues(0.125f, 1.0f / 6.0f, 0.375f, 5.0f / 6.0f);
    selector->Show(true);
    selector->CreateItems();
  }
  // Undoes SetUp in reverse, so the selector goes while the application it was added to still
  // stands.
  void TearDown() override {
    selector->Destroy();
    Front_End_Fixture::TearDown();
  }
  CColourSelector *selector = nullptr;
};

// Colours count from 1, row by row: the column is (colour - 1) % 2 and the row (colour - 1) / 2,
// in cells of 100 pixels. Colour 7 is column 0, row 3, so its left edge is 100 - 400 = -300 and
// its top 100 + 300 - 300 = 100. Numbers 0 and 9 have no item and give null.
TEST_F(Colour_selector, EightColoursStandInTwoColumnsOfFourRows) {
  ASSERT_EQ(selector->Get_Items().size(), 8u);
  const struct {
    int32_t colour;
    Edges edges;
  } cases[] = {
      {1, {-300, -200, -200, -100}},
      {2, {-200, -200, -100, -100}},
      {7, {-300, 100, -200, 200}},
      {8, {-200, 100, -100, 200}},
  };
  for (const auto &c : cases) {
    const CColourSelector::CColourItem *const item = selector->Find_Item(c.colour);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(From_Centre(*item), c.edges) << c.colour;
    EXPECT_EQ(item->GetName(), "Colour item");
  }
  EXPECT_EQ(selector->Find_Item(0), nullptr);
  EXPECT_EQ(selector->Find_Item(9), nullptr);
}

TEST_F(Colour_selector, ClickReportsTheColourAndTogglesTheLookUntilTheServerAnswers) {
  Colour_Recorder recorder;
  TPwCommand<Colour_Recorder> command(&recorder, &Colour_Recorder::Record, &recorder);
  selector->AddCommand(CColourSelector::EVENT_COLOUR_CLICKED, &command);
  CColourSelector::CColourItem &item = *selector->Find_Item(3);
  // The item starts pressed, so the click's own toggle shows as a release; the second MarkTaken
  // stands for the server's answer and presses it again.
  selector->MarkTaken(3, false);
  Click(item);
  EXPECT_EQ(recorder.colours, std::vector<int32_t>{3});
  EXPECT_FALSE(item.IsPressed());
  selector->MarkTaken(3, false);
  EXPECT_TRUE(item.IsPressed());

  // A disabled item must report nothing, so the recorder still holds the single earlier click.
  item.Enable(false);
  Click(item);
  EXPECT_EQ(recorder.colours.size(), 1u);
}

TEST_F(Colour_selector, OwnColourGetsTheTickOthersTheCrossAndClearingForgetsBoth) {
  selector->MarkTaken(2, true);
  selector->MarkTaken(5, false);
  const CColourSelector::CColourItem &own = *selector->Find_Item(2);
  const CColourSelector::CColourItem &other = *selector->Find_Item(5);
  EXPECT_TRUE(own.IsPressed());
  EXPECT_TRUE(own.Get_Tick()->IsVisible());
  EXPECT_FALSE(own.Get_Cross()->IsVisible());
  EXPECT_TRUE(other.Get_Cross()->IsVisible());
  EXPECT_FALSE(other.Get_Tick()->IsVisible());
  EXPECT_TRUE(selector->HasOwnColour());

  selector->MarkFree(5);
  EXPECT_FALSE(other.IsPressed());
  EXPECT_FALSE(other.Get_Cross()->IsVisible());
  // Marking a colour without an item has to be harmless; colour 2 is still the own colour here,
  // until ClearAll.
  selector->MarkTaken(9, true);  // no such colour
  selector->ClearAll();
  EXPECT_FALSE(selector->HasOwnColour());
  EXPECT_FALSE(own.IsPressed());
  EXPECT_FALSE(own.Get_Tick()->IsVisible());
}

TEST_F(Front_End_Fixture, NetworkWaitWindowCancelClosesIt) {
  CNetworkMessageWnd *const window = new CNetworkMessageWnd;
  window->SetText(L"Connecting");
  application->AddChild(window);
  window->Show(true);
  EXPECT_FALSE(window->IsCloseButtonShown());
  EXPECT_EQ(From_Centre(*window), (Edges{-200, -95, 200, 95}));
  // From the client area, which ends 3 pixels inside the frame.
  EXPECT_EQ(From_Centre(*window->Get_Cancel_Button()), (Edges{-75, 42, 75, 77}));
  Click(*window->Get_Cancel_Button());
  // Cancel closes and hides the window but leaves the object alive, which is why it can still be
  // asked here and is destroyed by hand afterwards.
  EXPECT_TRUE(window->IsClosed());
  EXPECT_FALSE(window->IsVisible());
  window->Destroy();
}

// The drawing font "A.FONT": "A" is 10 pixels wide, a space 2, lines 8
// high; other characters take no room.
class Lobby_message_list : public Drawing_Fixture {
 protected:
  // A list of the width and height in pixels, drawn once.
  CLobbyMsgList *List(float width, float height) {
    CLobbyMsgList *const list = Make<CLobbyMsgList>(100.0f, 100.0f, 100.0f + width, 100.0f + height);
    list->SetFont("A.FONT", false);
    return list;
  }
  std::vector<std::wstring> Texts(const CLobbyMsgList &list) {
    std::vector<std::wstring> texts;
    for (const CLobbyMsgList::Message &message : list.Get_Messages()) {
      texts.push_back(message.text);
    }
    return texts;
  }
};

// Messages are kept newest first, so the expected texts read from the bottom line up: the second
// message, then the tail of the first, then its head. "AAAAA AAA" needs 82 pixels and breaks at
// the space, which is dropped; "AAAAA" needs exactly 50 and stays whole. The continuation line
// carries the sender's prefix and colour too.
TEST_F(Lobby_message_list, LongTextWrapsOntoLinesOfItsOwnOldestPartOnTop) {
  // The prefix "A: " takes 12 pixels; 67 - 12 - 5 leaves 50 for the text.
  CLobbyMsgList &list = *List(67.0f, 100.0f);
  list.AddMessage(L"A", L"AAAAA AAA", 3);
  list.AddMessage(L"A", L"AAAAA", -1);
  Run([&](Draw_context &context) { list.Draw(context); });
  EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"AAAAA", L"AAA", L"AAAAA"}));
  EXPECT_EQ(list.Get_Messages()[1].prefix, L"A: ");
  EXPECT_EQ(list.Get_Messages()[1].colour, 3);
  EXPECT_FALSE(list.Needs_Rewrap());
}

TEST_F(Lobby_message_list, WhatNoLongerFitsAboveIsForgotten) {
  // Lines of 8 pixels under a margin of 2 at each end: 20 pixels hold two.
  for (const auto &[height, kept] : {std::pair{20.0f, 2u}, std::pair{19.0f, 1u}}) {
    CLobbyMsgList &list = *List(200.0f, height);
    list.AddMessage(L"A", L"A", -1);
    list.AddMessage(L"A", L"AA", -1);
    list.AddMessage(L"A", L"AAA", -1);
    Run([&](Draw_context &context) { list.Draw(context); });
    EXPECT_EQ(list.Get_Messages().size(), kept) << height;
    EXPECT_EQ(list.Get_Messages().front().text, L"AAA");
  }
}

// Here 10 - 12 - 5 leaves less than nothing for the text. Each line must still take one character,
// or the wrapping would never finish.
TEST_F(Lobby_message_list, LineTooNarrowForAnyTextStillEnds) {
  CLobbyMsgList &list = *List(10.0f, 100.0f);
  list.AddMessage(L"A", L"AAA", -1);
  Run([&](Draw_context &context) { list.Draw(context); });
  EXPECT_EQ(Texts(list), (std::vector<std::wstring>{L"A", L"A", L"A"}));
}

TEST_F(Lobby_message_list, ClearForgetsEveryMessage) {
  CLobbyMsgList &list = *List(200.0f, 100.0f);
  list.AddMessage(L"A", L"A", 1);
  list.Clear();
  EXPECT_TRUE(list.Get_Messages().empty());
}

class Save_game_list : public Drawing_Fixture {
 protected:
  platform::Registry store;
  // Built on the store by reference, so the store has to be declared before it.
  CQvRegistryObj settings{store};
};

// Sorting ignores case, since "alpha" comes before "Beta" although a capital B has the lower code.
// Matching the remembered name does not ignore it: "beta.sav" selects nothing, just like a file
// that is gone. The .txt file falls outside the pattern.
TEST_F(Save_game_list, ListsTheFoundNamesSortedWithTheLastChosenSelectedExactly) {
  files.Write("Save_Games/Beta.sav", "b");
  files.Write("Save_Games/alpha.sav", "a");
  files.Write("Save_Games/Other.txt", "o");
  const struct {
    const wchar_t *last;
    const wchar_t *selected;
  } cases[] = {{L"Beta.sav", L"Beta.sav"}, {L"beta.sav", nullptr}, {L"Gone.sav", nullptr}};
  for (const auto &c : cases) {
    // The remembered name must be stored before the list is filled, as filling is what selects its
    // row.
    settings.WriteString("", "LastMapName", c.last);
    CPwListBox &list = *Make<CPwListBox>(0.0f, 0.0f, 400.0f, 300.0f);
    list.AddColumn(L"Name", 1.0f);
    Fill_Save_Game_List(list, "Save_Games\\*.sav", settings, *Game_file_manager::Get());
    ASSERT_EQ(list.GetRowCount(), 2) << c.last;
    EXPECT_EQ(*list.GetItemText(0, 0), L"alpha.sav");
    EXPECT_EQ(*list.GetItemText(1, 0), L"Beta.sav");
    if (c.selected == nullptr) {
      EXPECT_EQ(list.GetSelection(), -1) << c.last;
    } else {
      ASSERT_NE(list.GetSelection(), -1);
      EXPECT_EQ(*list.GetItemText(list.GetSelection(), 0), c.selected);
    }
  }
}

}  // namespace

}  // namespace lobby_widgets_test
