/*
 * Exercises the windows that a script opens on the player's screen: text windows with pages and
 * buttons, and the mission objectives with their map markers. The base fixture loads a small
 * string table and game set, then drives one objectives window and one window manager built on it.
 * Text windows are opened and pressed directly and leave their replies in a file-level list, while
 * objective changes are packed into network packets and handed to the manager as messages. A
 * second fixture adds a client that writes its state to text and reads it back, so tests can edit
 * a save between the two. Layout and marker geometry are checked through static functions, without
 * a fixture.
 */
#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwBitmap.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwTextBlock.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Network_Packet.h"
#include "core/CStringTable.h"
#include "core/File_in_memory.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/CGameTextWindowBlueprint.h"
#include "gameset/Mission_Objectives_Blueprint.h"
#include "interface/CGameTextWindow.h"
#include "interface/Game_Script_Windows.h"
#include "interface/Mission_Objectives_Entry.h"
#include "interface/Mission_Objectives_Window.h"
#include "clientserver/Client_Spatial.h"
#include "sound/Sound_Manager.h"
#include "sound/Sound_Source_Link.h"
#include "tests/PelmWindows/Fake_Renderer.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/gameset/Game_Set_Fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cwchar>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace script_windows_test {

namespace {

using Line = CGameTextWindow::Line;

// Ten pixels a character.
int32_t Ten_Per_Character(const std::wstring &text) { return static_cast<int32_t>(text.size()) * 10; }

// At ten pixels a character a width of 50 holds exactly five characters, spaces included; the
// wrapping cases count on that.
std::vector<Line> Lay_Out(const std::wstring &text, const int32_t width) {
  return CGameTextWindow::Layout_Page(text, width, Ten_Per_Character);
}

// Each doubled backslash in the literals reaches Layout_Page as a single one, so the escapes are
// read by the layout and not by C++. A line takes the alignment in force when it ends: in the
// second case "Text" begins centred, but the \r before "End" makes the whole of "TextEnd"
// right-aligned.
TEST(CGameTextWindow_Layout, EscapesBreakAlignAndQuoteAndWordsWrapAtSpaces) {
  constexpr int32_t L = CGameTextWindow::LEFT;
  constexpr int32_t C = CGameTextWindow::CENTRE;
  constexpr int32_t R = CGameTextWindow::RIGHT;
  struct Case {
    const wchar_t *text;
    int32_t width;
    std::vector<Line> lines;
  };
  // In "aa bb cc" at width 50, "aa bb" measures 50 and stays, while adding " cc" would make 80, so
  // "cc" wraps and the space at the break is dropped.
  const Case cases[] = {
      {L"one\\ntwo", 100, {{L"one", L}, {L"two", L}}},
      // The alignment holds until another escape changes it.
      {L"\\cTitle\\nText\\rEnd", 100, {{L"Title", C}, {L"TextEnd", R}}},
      {L"a\\\\b", 100, {{L"a\\b", L}}},
      // Unknown escapes and a closing backslash are dropped.
      {L"a\\qb\\", 100, {{L"ab", L}}},
      {L"aa bb cc", 50, {{L"aa bb", L}, {L"cc", L}}},
      // A line exactly as wide as the area stays; one pixel less wraps it.
      {L"aaaaa", 50, {{L"aaaaa", L}}},
      {L"aaaaa", 49, {{L"", L}, {L"aaaaa", L}}},
      // A word wider than the area overflows after an empty line.
      {L"bbbbbbbbbbbb cc", 50, {{L"", L}, {L"bbbbbbbbbbbb", L}, {L"cc", L}}},
  };
  for (const Case &c : cases) {
    // Narrows the wide text one character at a time for the failure message, which loses nothing
    // because the cases hold plain ASCII.
    SCOPED_TRACE(std::string(c.text, c.text + std::wcslen(c.text)));
    EXPECT_EQ(Lay_Out(c.text, c.width), c.lines);
  }
}

// The windows of a small game set; "Choice" closes with its first button
// and pays with its second, "Leaflet" only turns its pages and closes, "Pay"
// closes and pays with its only one.
const char *const GAME_SET = R"(VERSION 3.1
GAME_TEXT_WINDOW "Choice"
	PAGE
		TEXT_BODY PAGE_ONE
		ACTIVATION_SOUND "Voices\\one.wav"
	PAGE_END
	PAGE
		TEXT_BODY PAGE_TWO
		ACTIVATION_SOUND "Voices\\two.wav"
	PAGE_END
	BUTTON
		ON_CLICK_WINDOW_ACTION CLOSE_WINDOW
	BUTTON_END
	BUTTON
		ON_CLICK_WINDOW_ACTION MOVE_NEXT_PAGE
		ON_CLICK_SEQUENCE
			ACTION TRACE "pressed"
		END_ON_CLICK_SEQUENCE
	BUTTON_END
GAME_TEXT_WINDOW_END
GAME_TEXT_WINDOW "Leaflet"
	PAGE
		TEXT_BODY PAGE_ONE
	PAGE_END
	PAGE
		TEXT_BODY PAGE_TWO
	PAGE_END
	BUTTON
		ON_CLICK_WINDOW_ACTION MOVE_PREVIOUS_PAGE
	BUTTON_END
	BUTTON
		ON_CLICK_WINDOW_ACTION MOVE_NEXT_PAGE
	BUTTON_END
	BUTTON
		ON_CLICK_WINDOW_ACTION CLOSE_WINDOW
	BUTTON_END
GAME_TEXT_WINDOW_END
GAME_TEXT_WINDOW "Pay"
	BUTTON
		ON_CLICK_WINDOW_ACTION CLOSE_WINDOW
		ON_CLICK_SEQUENCE
			ACTION TRACE "pressed"
		END_ON_CLICK_SEQUENCE
	BUTTON_END
GAME_TEXT_WINDOW_END
MISSION_OBJECTIVES "Castle"
	MISSION_NAME OBJ_NAME
	MISSION_OBJECTIVE OBJ_GATE SHOW ""
	MISSION_OBJECTIVE OBJ_WALL HIDE ""
	MISSION_OBJECTIVE OBJ_KEEP SHOW_INACTIVE ""
	INDICATE_POSITION_WITH_SPRITE ABSOLUTE_POSITION 1 2 3 0 0 ""
END_MISSION_OBJECTIVES
)";

// Every window records the buttons whose presses it tells the server of.
std::vector<std::pair<std::string, int32_t>> replies;

class Recording_Text_Window : public CGameTextWindow {
 public:
  using CGameTextWindow::CGameTextWindow;

 protected:
  // Stands in for the base reply, which is not called, so a press ends in the list. The name is
  // stored with the index because button 0 exists in several windows.
  void Send_Reply(const int32_t buttonIndex) override { replies.emplace_back(Blueprint().Get_Name(), buttonIndex); }
};

class Recording_Script_Windows : public Game_Script_Windows {
 public:
  using Game_Script_Windows::Game_Script_Windows;

 protected:
  // The hook by which the manager's windows become recording ones. No pointer is kept here, so the
  // window belongs to whoever called.
  CGameTextWindow *Make_Window(const CGameTextWindowBlueprint &blueprint) override {
    return new Recording_Text_Window(blueprint);
  }
};

// A unit the objectives can follow: it stands somewhere, and may fall, its
// body lying on.
class Unit : public Client_Spatial {
 public:
  // Client_Side_Object is a virtual base, so the most derived class has to construct it; the
  // initialiser inside Client_Spatial is ignored for it. Both are given the same id.
  explicit Unit(const int32_t networkId) : Client_Side_Object(networkId), Client_Spatial(networkId) {}
  // Marks the unit destroyed but leaves the object in existence, unlike deleting it, which the
  // tests use for a unit that is gone altogether.
  void Fall() { Mark_Destroyed(); }
};

// Gives each test a loaded game set, an objectives window and a window manager that holds a
// pointer to that window. Tests name windows and objectives by their text names, which the helpers
// turn into ids and string indexes.
class Script_Windows_Test : public Game_Set_Test {
 protected:
  // The string table is loaded before the game set, whose pages and objectives name its keys. The
  // objectives window must exist before the manager, which receives it in its constructor.
  void SetUp() override {
    Game_Set_Test::SetUp();
    root.Write("data.pmp/Languages/Script.TXT",
               "PAGE_ONE \"One\"\nPAGE_TWO \"Two\"\nOBJ_NAME \"Siege\"\nOBJ_GATE \"Open the gate\"\n"
               "OBJ_WALL \"Breach the wall\"\nOBJ_KEEP \"Take the keep\"\n");
    ASSERT_EQ(Global_String_Table().Load("Languages\\Script"), CStringTable::LOAD_DONE);
    Write_Game_Set_File("Script.gsf", GAME_SET);
    ASSERT_TRUE(Game_Set::Load_Or_Reuse(Path("Script.gsf"))) << Game_Set::Get_Load_Error();
    // The list is global and would otherwise carry one test's presses into the next.
    replies.clear();
    objectives = new Mission_Objectives_Window;
    Test_Application().AddChild(objectives);
    objectives->Set_Flash_Handler([this](const bool on) { flashes.push_back(on); });
    windows = std::make_unique<Recording_Script_Windows>(Test_Application(), objectives);
  }
  // Runs against the order of SetUp: -1 closes every open text window while the manager still
  // lives, then the manager goes, and only then the objectives window it points to.
  void TearDown() override {
    windows->Close_Game_Text_Window(-1);
    windows.reset();
    objectives->Destroy();
    Game_Set_Test::TearDown();
  }

  // The lookup is dereferenced at once, so the name must be one that GAME_SET defines.
  static int32_t Window(const char *name) { return CGameTextWindowBlueprint::Registry.Find_By_Name(name)->Get_Id(); }
  // Messages name an objective by this string index, not by its place in the mission.
  static int32_t Key(const char *key) { return Global_String_Table().FindIndex(key); }
  // A message of the type, its fields written by body.
  template <typename Body>
  bool Deliver(const uint8_t type, Body body) {
    // The type is passed beside the packet and not written into it, so body writes the fields
    // alone.
    Network_Packet written(Network_Packet::MESSAGE_CAPACITY);
    body(written);
    const uint8_t *const data = written.Stream().Aligned_Data();
    // The write position counts bits, so it is rounded up to whole bytes: 33 bits would give (33 +
    // 7) / 8 = 5. The reading packet gets just that many bytes instead of the full capacity, which
    // is what lets a test deliver a message that is cut short.
    Network_Packet read(data, (written.Stream().Write_Position() + 7) / 8);
    return windows->Objectives_Message(type, read);
  }
  // Makes "Castle" the active mission through message 134: the blueprint's id, a 1, then three
  // floats. Afterwards its objectives are gate shown, wall hidden and keep inactive, the state
  // from which the tests start.
  bool Set_Castle() {
    const int32_t id = Mission_Objectives_Blueprint::Registry.Find_By_Name("Castle")->Get_Id();
    return Deliver(134, [id](Network_Packet &p) {
      p.Write_Int32(id);
      p.Write_Int32(1);
      for (const float value : {150.0f, 2.0f, 150.0f}) {
        p.Write_Float(value);
      }
    });
  }
  // Serves the message types whose one field is the objective's key. In these tests 137 leaves a
  // hidden objective shown and 138 leaves it inactive.
  bool Entry_Message(const uint8_t type, const char *key) {
    const int32_t index = Key(key);
    return Deliver(type, [index](Network_Packet &p) { p.Write_Int32(index); });
  }

  // Added to the test application as a child and ended by Destroy in TearDown, not by delete.
  Mission_Objectives_Window *objectives = nullptr;
  std::unique_ptr<Recording_Script_Windows> windows;
  // What the flash handler was told, in order: true to start flashing, false to stop.
  std::vector<bool> flashes;
};

TEST_F(Script_Windows_Test, AWindowShownTwiceIsOpenOnceAndEnterDismissesTheNewest) {
  // Guards the last check: without a click sequence on its button, "Pay" would close without
  // leaving a reply.
  ASSERT_FALSE(CGameTextWindowBlueprint::Registry.Find_By_Name("Pay")->Get_Button(0)->clickSequence.Empty());
  windows->Open_Game_Text_Window(Window("Choice"));
  windows->Open_Game_Text_Window(Window("Choice"));
  // No window has the id -5, so the request is passed over and the count stays at one.
  windows->Open_Game_Text_Window(-5);
  ASSERT_EQ(windows->Text_Windows().size(), 1u);
  windows->Open_Game_Text_Window(Window("Pay"));
  ASSERT_EQ(windows->Text_Windows().size(), 2u);

  EXPECT_TRUE(windows->Dismiss_Game_Text());
  ASSERT_EQ(windows->Text_Windows().size(), 1u);
  EXPECT_EQ(windows->Text_Windows()[0]->Blueprint().Get_Name(), "Choice");
  // Its one button closes and pays.
  EXPECT_EQ(replies, (std::vector<std::pair<std::string, int32_t>>{{"Pay", 0}}));
}

// While the windows stand aside for an in-game window, one the scripts open
// waits hidden with them, and comes back with them.
TEST_F(Script_Windows_Test, AWindowOpenedWhileTheWindowsStandAsideWaitsWithThem) {
  windows->Open_Game_Text_Window(Window("Choice"));
  windows->Show_Text_Windows(false);
  windows->Open_Game_Text_Window(Window("Pay"));
  ASSERT_EQ(windows->Text_Windows().size(), 2u);
  // The window is counted as open at once, though it is not yet visible.
  EXPECT_FALSE(windows->Text_Windows()[1]->IsVisible());
  windows->Show_Text_Windows(true);
  EXPECT_TRUE(windows->Text_Windows()[0]->IsVisible());
  EXPECT_TRUE(windows->Text_Windows()[1]->IsVisible());
  // Standing aside ends with the windows' return, so one opened after it is visible straight away.
  windows->Open_Game_Text_Window(Window("Leaflet"));
  ASSERT_EQ(windows->Text_Windows().size(), 3u);
  EXPECT_TRUE(windows->Text_Windows()[2]->IsVisible());
}

TEST_F(Script_Windows_Test, HidingEveryWindowPressesEachOnesCloseButtonAndOnlyClickSequencesReply) {
  windows->Open_Game_Text_Window(Window("Choice"));
  windows->Open_Game_Text_Window(Window("Pay"));
  // A window that is not open is not hidden.
  windows->Close_Game_Text_Window(Window("Choice") + Window("Pay") + 100);
  EXPECT_TRUE(windows->Text_Windows().empty());
  // "Choice" closes with a button that has no click sequence, so the press recorded is that of
  // "Pay", index 0.
  EXPECT_EQ(replies, (std::vector<std::pair<std::string, int32_t>>{{"Pay", 0}}));

  windows->Open_Game_Text_Window(Window("Choice"));
  windows->Open_Game_Text_Window(Window("Pay"));
  // An id closes its own window and leaves "Choice"; the -1 below closes whatever remains.
  windows->Close_Game_Text_Window(Window("Pay"));
  ASSERT_EQ(windows->Text_Windows().size(), 1u);
  windows->Close_Game_Text_Window(-1);
  EXPECT_TRUE(windows->Text_Windows().empty());
}

TEST_F(Script_Windows_Test, TheNextButtonRepliesAndTurnsToTheNextPageButNotPastTheLast) {
  windows->Open_Game_Text_Window(Window("Choice"));
  CGameTextWindow &window = *windows->Text_Windows()[0];
  ASSERT_EQ(window.Pages().size(), 2u);
  EXPECT_EQ(window.Pages()[1].text, L"Two");
  window.OnButtonClick(window.Buttons()[1]);
  EXPECT_EQ(window.Current_Page(), 1u);
  // The second press finds the last page already showing: the page stays at 1, yet the click
  // sequence is still reported, so two replies are expected.
  window.OnButtonClick(window.Buttons()[1]);
  EXPECT_EQ(window.Current_Page(), 1u);
  EXPECT_EQ(replies, (std::vector<std::pair<std::string, int32_t>>{{"Choice", 1}, {"Choice", 1}}));
  // A saved game brings a window back at its page.
  EXPECT_EQ(windows->Open_Text_Windows()[0].pageKey, "PAGE_TWO");
  EXPECT_TRUE(window.Restore_Page("PAGE_ONE"));
  // An unknown key returns false and leaves the page as it was, here page 0 from the restore just
  // before.
  EXPECT_FALSE(window.Restore_Page("PAGE_THREE"));
  EXPECT_EQ(window.Current_Page(), 0u);
}

// Next is gone on the last page and Back on the first; a page button that
// tells the server of its press stays.
TEST_F(Script_Windows_Test, APageButtonShowsOnlyWhileItCanTurnThePageOrHasASequence) {
  windows->Open_Game_Text_Window(Window("Leaflet"));
  windows->Open_Game_Text_Window(Window("Choice"));
  CGameTextWindow &leaflet = *windows->Text_Windows()[0];
  CGameTextWindow &choice = *windows->Text_Windows()[1];
  // Lists visibility in button order, which for "Leaflet" is back, next, close and for "Choice" is
  // close, next.
  const auto shown = [](const CGameTextWindow &window) {
    std::vector<bool> visible;
    for (const CPwButton *const button : window.Buttons()) {
      visible.push_back(button->IsVisible());
    }
    return visible;
  };
  EXPECT_EQ(shown(leaflet), (std::vector<bool>{false, true, true}));
  leaflet.OnButtonClick(leaflet.Buttons()[1]);
  EXPECT_EQ(leaflet.Current_Page(), 1u);
  EXPECT_EQ(shown(leaflet), (std::vector<bool>{true, false, true}));
  // Restoring a page must refresh the buttons just as a press does, or Back would stay visible on
  // the first page.
  EXPECT_TRUE(leaflet.Restore_Page("PAGE_ONE"));
  EXPECT_EQ(shown(leaflet), (std::vector<bool>{false, true, true}));

  choice.OnButtonClick(choice.Buttons()[1]);
  EXPECT_EQ(choice.Current_Page(), 1u);
  // Next can no longer turn the page here, but its click sequence keeps it visible.
  EXPECT_EQ(shown(choice), (std::vector<bool>{true, true}));
}

TEST_F(Script_Windows_Test, HiddenLinesAreLeftOutAndEachLineStandsBelowTheOneBefore) {
  ASSERT_TRUE(Set_Castle());
  EXPECT_EQ(objectives->Mission_Name_Label() != nullptr, true);
  // Three, though the wall is hidden: a hidden objective keeps its entry, so that a later message
  // can show it, and merely has no text block.
  ASSERT_EQ(objectives->Entries().size(), 3u);
  // No map picture in the set: the fallback.
  EXPECT_EQ(objectives->Map_Image(), Mission_Objectives_Window::MAP_FALLBACK);
  EXPECT_EQ(objectives->Permanent_Marker_Positions().size(), 1u);
  objectives->Set_Landscape_Extent(300.0f, 300.0f);
  objectives->Rebuild_Now();
  const Mission_Objectives_Entry &gate = *objectives->Entries()[0];
  const Mission_Objectives_Entry &wall = *objectives->Entries()[1];
  const Mission_Objectives_Entry &keep = *objectives->Entries()[2];
  EXPECT_EQ(wall.textBlock, nullptr);
  ASSERT_NE(gate.textBlock, nullptr);
  ASSERT_NE(keep.textBlock, nullptr);
  // The keep is declared SHOW_INACTIVE, which is drawn, but in the dim colour.
  EXPECT_EQ(keep.textBlock->GetColour(), Mission_Objectives_Window::DIM);
  // The keep stands one line height and one spacing below the gate, so the hidden wall between
  // them takes no room, not even its spacing.
  EXPECT_EQ(keep.textBlock->GetEdgeValues().top,
            gate.textBlock->GetEdgeValues().top + static_cast<float>(gate.textBlock->GetUsedHeight()) +
                static_cast<float>(Mission_Objectives_Window::LINE_SPACING));
  EXPECT_EQ(objectives->Permanent_Markers().size(), 1u);
}

TEST_F(Script_Windows_Test, OnlyAChangeFlashesTheButtonAndUnknownKeysChangeNothing) {
  ASSERT_TRUE(Set_Castle());
  // Setting the mission flashes once for the whole mission, not once for each objective.
  EXPECT_EQ(flashes, std::vector<bool>{true});
  // The gate is already shown, so the message is accepted but changes nothing and does not flash.
  EXPECT_TRUE(Entry_Message(137, "OBJ_GATE"));
  EXPECT_EQ(flashes.size(), 1u);
  EXPECT_TRUE(Entry_Message(137, "OBJ_WALL"));
  EXPECT_EQ(flashes.size(), 2u);
  EXPECT_EQ(objectives->Find_Entry(Key("OBJ_WALL"))->state, Mission_Objectives_Entry::SHOWN);
  // The message is well formed, so it returns true even though no objective has this key; false is
  // kept for messages that cannot be read.
  EXPECT_TRUE(Deliver(136, [](Network_Packet &p) { p.Write_Int32(-7); }));
  EXPECT_EQ(flashes.size(), 2u);
  // Cut short, or a count beyond what the message holds: refused.
  EXPECT_FALSE(Deliver(139, [this](Network_Packet &p) { p.Write_Int32(Key("OBJ_GATE")); }));
  // Announces two objects but carries one id.
  EXPECT_FALSE(Deliver(141, [this](Network_Packet &p) {
    p.Write_Int32(Key("OBJ_GATE"));
    p.Write_Int32(2);
    p.Write_Int32(5);
  }));
  // The count now fits, so the message is accepted although no object with id 5 exists here.
  EXPECT_TRUE(Deliver(141, [this](Network_Packet &p) {
    p.Write_Int32(Key("OBJ_GATE"));
    p.Write_Int32(1);
    p.Write_Int32(5);
  }));
  objectives->Close(nullptr);
  EXPECT_EQ(flashes.back(), false);
}

// The edges follow from a map picture 300 pixels on each side. The larger extent sets the scale,
// the shorter side is centred, and z grows upwards while pixels grow downwards, so z = 0 lies at
// the bottom. The marker is centred on its point and then pushed back inside the picture: x = 7
// would give a left edge of -1 and becomes 0, and x = 293 would give 285 and becomes 284.
TEST_F(Script_Windows_Test, MarkersStayWhollyOnTheMapAndKeepTheLandscapesShape) {
  using Edges = std::array<int32_t, 4>;
  struct Case {
    float x;
    float z;
    float extentX;
    float extentZ;
    // Left, top, right, bottom, in pixels.
    Edges edges;
  };
  // For the 100 by 200 landscape the scale is 300 / 200 = 1.5 pixels a unit, so the map is 150
  // wide with a margin of 75 on each side. x = 0 falls at pixel 75, giving edges 67 and 83, and x
  // = 100 at 225, giving 217 and 233. The marker may reach into the margin, since it is held to
  // the picture and not to the landscape.
  const Case cases[] = {
      // Square: one pixel a unit, the marker centred where it fits.
      {150.0f, 150.0f, 300.0f, 300.0f, {142, 142, 158, 158}},
      {0.0f, 0.0f, 300.0f, 300.0f, {0, 284, 16, 300}},
      {300.0f, 300.0f, 300.0f, 300.0f, {284, 0, 300, 16}},
      {7.0f, 150.0f, 300.0f, 300.0f, {0, 142, 16, 158}},
      {8.0f, 150.0f, 300.0f, 300.0f, {0, 142, 16, 158}},
      {9.0f, 150.0f, 300.0f, 300.0f, {1, 142, 17, 158}},
      {291.0f, 150.0f, 300.0f, 300.0f, {283, 142, 299, 158}},
      {292.0f, 150.0f, 300.0f, 300.0f, {284, 142, 300, 158}},
      {293.0f, 150.0f, 300.0f, 300.0f, {284, 142, 300, 158}},
      // Twice as deep as wide: the map fills the middle half across.
      {0.0f, 100.0f, 100.0f, 200.0f, {67, 142, 83, 158}},
      {100.0f, 100.0f, 100.0f, 200.0f, {217, 142, 233, 158}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.z));
    EXPECT_EQ(Mission_Objectives_Window::Marker_Edges(c.x, c.z, c.extentX, c.extentZ, 16, 16), c.edges);
  }
}

// Hands out a token for each voice file and keeps what is played and stopped.
class Voice_Log : public Sound_Manager {
 public:
  // Becomes the installed sound manager for as long as it lives, so it has to be created before
  // the window whose voices it should log.
  Voice_Log() { Install(this); }
  ~Voice_Log() override { Install(nullptr); }
  // A copy's destructor would uninstall the manager while the first log was still in use.
  Voice_Log(const Voice_Log &) = delete;
  Voice_Log &operator=(const Voice_Log &) = delete;

  void Register_Source(int32_t, Sound_Source_Link &, int32_t) override {}
  // The selected sound is noted at the moment of playing, because the link may select another
  // later.
  void Register_Interface_Source(Sound_Source_Link &link) override { played.push_back({&link, link.selected}); }
  void Play_Streamed_Sound(Sound_Handle &, Sound_Source_Link &) override { ++streams; }
  void Stop_Source_Voice(Sound_Source_Link &link) override { stopped.push_back(&link); }
  void Detach_Link(Sound_Source_Link &link) override { link.voice = nullptr; }
  void Play_Music_File(const std::string &, int32_t) override {}
  void Set_Music_Track(const std::string &, int32_t) override {}
  void Stop_Music() override {}
  void Fade_Out_Music() override {}
  bool Is_Music_Playing() override { return false; }
  void Update_Music() override {}
  // A handle is just the address of a token, to be compared and not read as a real sound. The
  // first voice file gets token 0 and any other name token 1, so the tokens match the page numbers
  // of "Choice".
  Sound_Handle *Get_Sound_Handle(const std::string &fileName) override {
    return reinterpret_cast<Sound_Handle *>(&tokens[fileName == "Voices\\one.wav" ? 0 : 1]);
  }
  void Release_Sound_Handle(Sound_Handle &) override {}

  Sound_Handle *Token(const size_t page) { return reinterpret_cast<Sound_Handle *>(&tokens[page]); }

  std::vector<std::pair<Sound_Source_Link *, Sound_Handle *>> played;
  std::vector<Sound_Source_Link *> stopped;
  int32_t streams = 0;
  int tokens[2] = {};
};

// Each page speaks as an interface voice of its own: a page turn stops the
// old page's voice and starts the new one's, and no stream is taken.
TEST_F(Script_Windows_Test, APageTurnStopsTheOldVoiceAndStartsTheNewOne) {
  Voice_Log voices;
  windows->Open_Game_Text_Window(Window("Choice"));
  CGameTextWindow &window = *windows->Text_Windows()[0];
  window.OnButtonClick(window.Buttons()[1]);
  // The single entry is the second page's voice; opening the window alone has not registered the
  // first page's.
  ASSERT_EQ(voices.played.size(), 1u);
  EXPECT_EQ(voices.played[0].second, voices.Token(1));
  ASSERT_EQ(voices.stopped.size(), 1u);
  EXPECT_NE(voices.stopped[0], voices.played[0].first) << "the pages speak through links of their own";
  EXPECT_EQ(voices.streams, 0);
  // The log dies at the end of this body, before TearDown runs, so the window is closed here while
  // the manager is still installed.
  windows->Close_Game_Text_Window(-1);
}

// Adds a client whose state can be saved to a string and loaded from one. A test that needs the
// script windows in the save must first hand them to the client.
class Script_Windows_Client_Test : public Script_Windows_Test {
 protected:
  // Takes a reference of its own on the file, so that the bytes can still be read once the writer
  // is gone, and releases it after copying them. The inner scope ends the writer before the bytes
  // are read.
  std::string Saved() {
    auto *const file = new File_in_memory(L"state", {});
    file->Add_Reference();
    {
      Text_File_Writer writer(file, &Client::State_Keywords());
      client.Save_State(writer);
    }
    std::string text(file->Bytes().begin(), file->Bytes().end());
    file->Release();
    return text;
  }
  // Reads with the same keyword table that Saved writes with. The text need not be a whole save:
  // one line is enough.
  void Load(const std::string &text) {
    Text_File_Parser parser(new File_in_memory(L"state", {text.begin(), text.end()}), &Client::State_Keywords());
    client.Load_State(parser);
  }

  // Declared before the client, which is constructed with a reference to it and destroyed first.
  Recording_Client_World world;
  Client client{world};
};

TEST_F(Script_Windows_Client_Test, ATrackedUnitThatDiesTakesItsMarkerAway) {
  ASSERT_TRUE(Set_Castle());
  auto unit = std::make_unique<Unit>(40);
  // Names units 40 and 41, but only 40 exists: the message is accepted and just the one found is
  // followed.
  ASSERT_TRUE(Deliver(141, [this](Network_Packet &p) {
    p.Write_Int32(Key("OBJ_GATE"));
    p.Write_Int32(2);
    p.Write_Int32(40);
    p.Write_Int32(41);
  }));
  Mission_Objectives_Entry &gate = *objectives->Find_Entry(Key("OBJ_GATE"));
  ASSERT_EQ(gate.trackedObjects.size(), 1u);
  objectives->Set_Landscape_Extent(300.0f, 300.0f);
  objectives->Rebuild_Now();
  const size_t marks = objectives->Map_Picture()->GetChildren().size();
  ASSERT_NE(gate.trackedObjects.front().marker, nullptr);
  // Deleting the unit must drop its entry and its marker at once, since no rebuild follows before
  // the checks.
  unit.reset();
  EXPECT_TRUE(gate.trackedObjects.empty());
  EXPECT_EQ(objectives->Map_Picture()->GetChildren().size(), marks - 1);
  // The objective itself remains on the list; it has lost just its marker.
  EXPECT_NE(gate.bullet, nullptr);
}

// A unit that falls loses its marker at the next drawing, though its body
// lies on; it is not saved as followed, and a message or a save naming a
// body follows nothing.
TEST_F(Script_Windows_Client_Test, AFallenUnitLosesItsMarkerWhileItsBodyLiesOn) {
  // The client reaches the windows through this pointer when saving and loading. It is cleared at
  // the end of the test because TearDown destroys the windows before the fixture's client goes.
  client.Set_Script_Windows(windows.get());
  ASSERT_TRUE(Set_Castle());
  auto first = std::make_unique<Unit>(40);
  auto second = std::make_unique<Unit>(41);
  // Message 141 carries the objective's key, the number of objects and then their ids. Each one
  // replaces nothing that the checks rely on except the gate's followed units.
  const auto track = [this](const std::vector<int32_t> &ids) {
    return Deliver(141, [this, ids](Network_Packet &p) {
      p.Write_Int32(Key("OBJ_GATE"));
      p.Write_Int32(static_cast<int32_t>(ids.size()));
      for (const int32_t id : ids) {
        p.Write_Int32(id);
      }
    });
  };
  ASSERT_TRUE(track({40, 41}));
  objectives->Set_Landscape_Extent(300.0f, 300.0f);
  objectives->Rebuild_Now();
  Mission_Objectives_Entry &gate = *objectives->Find_Entry(Key("OBJ_GATE"));
  ASSERT_EQ(gate.trackedObjects.size(), 2u);
  const size_t marks = objectives->Map_Picture()->GetChildren().size();

  first->Fall();
  objectives->Rebuild_Now();
  ASSERT_EQ(gate.trackedObjects.size(), 1u);
  EXPECT_EQ(gate.trackedObjects.front().object, second.get());
  EXPECT_EQ(objectives->Map_Picture()->GetChildren().size(), marks - 1);
  // Fallen before the window was drawn again: the save leaves it out.
  second->Fall();
  const std::string saved = Saved();
  // The two zeros are the counts of places and of followed objects. The list still holds the
  // second unit at this point, so the save itself has to pass over the fallen.
  EXPECT_NE(saved.find("MISSION_OBJECTIVE OBJ_GATE SHOW 0 0"), std::string::npos) << saved;
  objectives->Rebuild_Now();
  EXPECT_TRUE(gate.trackedObjects.empty());
  EXPECT_EQ(objectives->Map_Picture()->GetChildren().size(), marks - 2);

  // Bodies are not followed, by a message or from a save.
  ASSERT_TRUE(track({40, 41}));
  EXPECT_TRUE(objectives->Find_Entry(Key("OBJ_GATE"))->trackedObjects.empty());
  std::string followed = saved;
  // The 17 characters replaced are exactly "OBJ_GATE SHOW 0 0"; the new text claims two followed
  // objects, whose bodies both still exist.
  followed.replace(followed.find("OBJ_GATE SHOW 0 0"), 17, "OBJ_GATE SHOW 0 2 40 41");
  Load(followed);
  EXPECT_TRUE(objectives->Find_Entry(Key("OBJ_GATE"))->trackedObjects.empty());
  objectives->Set_Active(nullptr);
  client.Set_Script_Windows(nullptr);
}

// A saved game's mission is the player's again: the objectives button is
// made usable as by the mission's own message. A save naming a mission the
// game set lacks leaves the button as it was.
TEST_F(Script_Windows_Client_Test, SavedObjectivesMakeTheObjectivesButtonUsable) {
  client.Set_Script_Windows(windows.get());
  int32_t made = 0;
  windows->Set_On_Objectives_Set([&made] { ++made; });
  ASSERT_TRUE(Set_Castle());
  ASSERT_EQ(made, 1);
  const std::string saved = Saved();
  // Empties the window first, so that an active mission after the load can have come from the save
  // alone.
  objectives->Set_Active(nullptr);
  Load(saved);
  EXPECT_NE(objectives->Active_Blueprint(), nullptr);
  EXPECT_EQ(made, 2);
  std::string missing = saved;
  // Eight characters: the six letters of the name and its two quotes.
  missing.replace(missing.find("\"Castle\""), 8, "\"Nowhere\"");
  objectives->Set_Active(nullptr);
  Load(missing);
  EXPECT_EQ(made, 2);
  client.Set_Script_Windows(nullptr);
}

TEST_F(Script_Windows_Client_Test, TheObjectivesAndOpenWindowsComeBackFromASavedGame) {
  client.Set_Script_Windows(windows.get());
  ASSERT_TRUE(Set_Castle());
  auto unit = std::make_unique<Unit>(40);
  ASSERT_TRUE(Entry_Message(138, "OBJ_WALL"));
  ASSERT_TRUE(Deliver(139, [this](Network_Packet &p) {
    p.Write_Int32(Key("OBJ_WALL"));
    p.Write_Float(10.0f);
    p.Write_Float(20.0f);
  }));
  // A second 139 for the same objective adds a place to the first instead of replacing it, hence
  // the two places in the save.
  ASSERT_TRUE(Deliver(139, [this](Network_Packet &p) {
    p.Write_Int32(Key("OBJ_WALL"));
    p.Write_Float(30.0f);
    p.Write_Float(40.0f);
  }));
  ASSERT_TRUE(Deliver(141, [this](Network_Packet &p) {
    p.Write_Int32(Key("OBJ_WALL"));
    p.Write_Int32(1);
    p.Write_Int32(40);
  }));
  windows->Open_Game_Text_Window(Window("Choice"));
  const std::string saved = Saved();
  // Reads as two places, (10, 20) and (30, 40), then one followed object, 40. The state is
  // inactive because message 138 reached a wall that began hidden.
  EXPECT_NE(saved.find("MISSION_OBJECTIVE OBJ_WALL SHOW_INACTIVE 2 10. 20. 30. 40. 1 40"), std::string::npos)
      << saved;

  // Into a fresh window; the unit has gone meanwhile.
  unit.reset();
  windows->Close_Game_Text_Window(-1);
  objectives->Set_Active(nullptr);
  Load(saved);
  ASSERT_EQ(objectives->Active_Blueprint(), Mission_Objectives_Blueprint::Registry.Find_By_Name("Castle"));
  const Mission_Objectives_Entry &wall = *objectives->Find_Entry(Key("OBJ_WALL"));
  EXPECT_EQ(wall.state, Mission_Objectives_Entry::INACTIVE);
  EXPECT_EQ(wall.positions.size(), 2u);
  // The save still names unit 40, but no such object exists any more, so the id is passed over
  // while the state and both places are restored.
  EXPECT_TRUE(wall.trackedObjects.empty());
  // Still one: loading does not add the permanent marker a second time.
  EXPECT_EQ(objectives->Permanent_Marker_Positions().size(), 1u);
  ASSERT_EQ(windows->Text_Windows().size(), 1u);

  // A mission the game set lacks is refused and changes nothing.
  std::string missing = saved;
  missing.replace(missing.find("\"Castle\""), 8, "\"Nowhere\"");
  objectives->Set_Active(nullptr);
  Load(missing);
  EXPECT_EQ(objectives->Active_Blueprint(), nullptr);
  client.Set_Script_Windows(nullptr);
}

// A count of places or objects the line does not hold passes the entry's
// places and objects over, whatever the count; counts the line holds read.
TEST_F(Script_Windows_Client_Test, ASavedObjectiveCountingMoreThanItsLineHoldsTakesNoPlaces) {
  client.Set_Script_Windows(windows.get());
  ASSERT_TRUE(Set_Castle());
  const std::string saved = Saved();
  const size_t at = saved.find("MISSION_OBJECTIVE OBJ_WALL");
  ASSERT_NE(at, std::string::npos) << saved;
  const size_t end = saved.find('\n', at);
  struct Case {
    std::string counts;
    size_t places;
  };
  // A place takes two numbers, and the count of objects must follow the places. With a count of 3
  // the six numbers left would all go to places and leave no object count, so nothing is taken. A
  // wrong object count costs the places too, as in the third case. The largest 32-bit count and a
  // negative one must be refused in the same way.
  const std::vector<Case> cases = {
      {"2 10 20 30 40 1 40", 2},          {"3 10 20 30 40 1 40", 0}, {"2 10 20 30 40 2 40", 0},
      {"2147483647 10 20 0", 0},          {"0 2147483647 40", 0},    {"-1 0", 0},
      {"1 10 20 0", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.counts);
    // Clears the mission so that places read in one case cannot be counted in the next.
    objectives->Set_Active(nullptr);
    // Swaps the wall's line alone: the text from end starts with the old line's newline, so the
    // rest of the save follows unchanged.
    Load(saved.substr(0, at) + "MISSION_OBJECTIVE OBJ_WALL SHOW " + c.counts + saved.substr(end));
    const Mission_Objectives_Entry *const wall = objectives->Find_Entry(Key("OBJ_WALL"));
    // Refused counts cost the entry its places, not its existence.
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->positions.size(), c.places);
  }
  client.Set_Script_Windows(nullptr);
}

// A saved window comes back at its page whether the page key is written in
// quotes, as this game writes it, or as a bare word.
TEST_F(Script_Windows_Client_Test, ASavedWindowReopensAtItsPageQuotedOrBare) {
  client.Set_Script_Windows(windows.get());
  for (const char *line : {"GAME_TEXT_WINDOW \"Choice\" \"PAGE_TWO\"\n", "GAME_TEXT_WINDOW \"Choice\" PAGE_TWO\n"}) {
    SCOPED_TRACE(line);
    // Closes the window left by the previous round, so the one found below was opened by this
    // load.
    windows->Close_Game_Text_Window(-1);
    Load(line);
    ASSERT_EQ(windows->Text_Windows().size(), 1u);
    EXPECT_EQ(windows->Text_Windows()[0]->Current_Page(), 1u);
  }
  client.Set_Script_Windows(nullptr);
}

}  // namespace

}  // namespace script_windows_test
