#include "Front_End_Fixture.h"

#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwListBox.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Host_Link.h"
#include "clientserver/Frame_Message_Handler.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Received_Frame.h"
#include "core/CStringTable.h"
#include "core/Game_file_manager.h"
#include "frontend/CInGameLoadWnd.h"
#include "frontend/CInGameWnd.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailSaveGame.h"
#include "frontend/Retail_button.h"
#include "frontend/Yes_No_Question.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/core/Temp_Directory.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace in_game_menu_test {

namespace {

// The ending is compared with case and only at the very end: "Mine.SAV" becomes "Mine.SAV.sav",
// and the inner ".sav" of "a.sav.b" does not count.
TEST(Save_Dialog_Names, The_Path_Ends_In_Exactly_Dot_Sav_Else_Gets_It_Appended) {
  const struct {
    const wchar_t *typed;
    const wchar_t *path;
  } cases[] = {
      {L"Mine", L"Save_Games\\Mine.sav"},
      {L"Mine.sav", L"Save_Games\\Mine.sav"},
      {L"Mine.SAV", L"Save_Games\\Mine.SAV.sav"},
      {L"Mine.txt", L"Save_Games\\Mine.txt.sav"},
      {L"a.sav.b", L"Save_Games\\a.sav.b.sav"},
      {L"a.b.sav", L"Save_Games\\a.b.sav"},
      {L"x.sa", L"Save_Games\\x.sa.sav"},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(CRetailSaveGame::Path_For(c.typed), c.path) << c.typed;
  }
}

// A single dot inside a name is fine, but a leading dot or two dots in a row are refused, so
// "a..b" fails although it leaves no folder. Separators, a colon, wildcards, quotes, pipes and
// control characters such as a tab fail too.
TEST(Save_Dialog_Names, A_Name_That_Would_Leave_The_Saved_Games_Folder_Is_Refused) {
  const struct {
    const wchar_t *typed;
    bool acceptable;
  } cases[] = {
      {L"Mine", true},        {L"My game 2", true}, {L"a.b", true},    {L"", false},
      {L"..", false},         {L"a..b", false},     {L".hidden", false}, {L"a\\b", false},
      {L"a/b", false},        {L"C:x", false},      {L"a*b", false},   {L"tab\tname", false},
      {L"quote\"d", false},   {L"a|b", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(CRetailSaveGame::Is_Acceptable_Name(c.typed), c.acceptable) << c.typed;
  }
}

// A file the string table knows is proposed by its text up to the last dot, or the whole text if
// it has none. The 70-character name shows the cut to NAME_LIMIT.
TEST(Save_Dialog_Names, The_Proposal_Drops_The_Folder_And_The_Extension_And_Names_A_Known_Level_By_Its_Text) {
  const std::wstring known = Global_String_Table().Lookup(L"Basic_Economic_Tutorial");
  const std::wstring long_name(70, L'x');
  const struct {
    std::wstring file;
    std::wstring proposed;
  } cases[] = {
      {L"Save_Games\\Mine.sav", L"Mine"},
      {L"Save_Games\\a.b.sav", L"a.b"},
      {L"Save_Games\\", L""},
      // Shorter than the folder's name: nothing to propose.
      {L"Save_Games", L""},
      {L"Save_Games\\Basic Economy.lvl", known.substr(0, known.rfind(L'.'))},
      {L"Save_Games\\" + long_name, long_name.substr(0, CRetailSaveGame::NAME_LIMIT)},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(CRetailSaveGame::Proposed_Name(c.file), c.proposed);
  }
}

// What the client queued, by type and the wide text after it.
std::vector<std::pair<uint8_t, std::wstring>> Sent(Client &client) {
  struct Host : Client_Host_Link {
    // Copies the bytes, since the frames are parsed only after Send has returned.
    void Send_To_Host(const uint8_t *frame, const uint32_t size) override { frames.emplace_back(frame, frame + size); }
    std::vector<std::vector<uint8_t>> frames;
  } host;
  struct Log : Frame_Message_Handler {
    // Reads one type byte and then one wide string, so this log suits only messages laid out that
    // way.
    void Read_Message(int32_t, Network_Packet &packet) override {
      uint8_t type = 0;
      packet.Read_Bytes(&type, 1);
      std::wstring text;
      packet.Read_Wide_String(text);
      messages.emplace_back(type, text);
    }
    std::vector<std::pair<uint8_t, std::wstring>> messages;
  } log;
  client.Set_Host(&host);
  client.Send();
  // The host is a local of this function, so the client must not keep its address past the return.
  client.Set_Host(nullptr);
  for (const std::vector<uint8_t> &frame : host.frames) {
    Received_Frame::From_Wire(frame.data(), static_cast<uint32_t>(frame.size())).Deliver(log);
  }
  return log.messages;
}

// The save dialog over a game root holding one saved game, "Old.sav", with
// the settings in a folder of the test's own.
class Save_Dialog_Test : public Front_End_Fixture {
 protected:
  void SetUp() override {
    Front_End_Fixture::SetUp();
    Delete_Game_File_Manager();
    root.Write("data.pmp/This Is New Data.txt", "");
    root.Write("saved/Save_Games/Old.sav", "old");
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    // Set before the first registry write below, so that "LastMapName" lands in the test's own
    // folder.
    setenv("QUELLVANE_CONFIG_DIR", (root.path / "settings").c_str(), 1);
    CQvRegistryObj::Get().WriteString("", "LastMapName", L"Before");
    client = std::make_unique<Client>(world);
    // The answer is read when the question is asked, so a test can change it between two saves on
    // the same dialog.
    Yes_No_Question::Answer_With([this](const std::wstring &text) {
      ++questions;
      told.push_back(text);
      return answer;
    });
    dialog = new CRetailSaveGame;
    application->AddChild(dialog);
    dialog->Show(true);
  }
  // Takes things down while what they use still stands: the dialog goes before the client and the
  // file manager. The question's callback holds this fixture and is removed before the fixture
  // dies.
  void TearDown() override {
    dialog->Destroy();
    Yes_No_Question::Answer_With(nullptr);
    client.reset();
    Delete_Game_File_Manager();
    unsetenv("QUELLVANE_CONFIG_DIR");
    Front_End_Fixture::TearDown();
  }
  static std::wstring Last_Map_Name() {
    std::wstring text;
    CQvRegistryObj::Get().ReadString("", "LastMapName", text);
    return text;
  }

  Temp_Directory root;
  // Declared before the client, which is built on it, so that it is also destroyed after it.
  Recording_Client_World world;
  std::unique_ptr<Client> client;
  CRetailSaveGame *dialog = nullptr;
  int questions = 0;
  std::vector<std::wstring> told;
  bool answer = false;
};

TEST_F(Save_Dialog_Test, Lists_The_Saves_And_A_Chosen_One_Gives_Its_Name_Without_Extension) {
  CPwListBox &list = *dialog->List();
  ASSERT_EQ(list.GetRowCount(), 1);
  list.SetSelection(0);
  // Called by hand, as the list's owner would be told of a selection.
  dialog->On_Select(&list);
  EXPECT_EQ(dialog->Name_Box()->GetText(), L"Old");
}

TEST_F(Save_Dialog_Test, Saving_Over_A_Save_Asks_And_No_Sends_Nothing_And_Keeps_The_Dialog) {
  dialog->Name_Box()->SetText(L"Old");
  dialog->Save(nullptr);
  EXPECT_EQ(questions, 1);
  EXPECT_TRUE(Sent(*client).empty());
  EXPECT_EQ(Last_Map_Name(), L"Before");
  EXPECT_TRUE(dialog->IsVisible());

  // The name is still in the box, so the same save is tried again, now with Yes. The counter runs
  // on from the first try, hence 2.
  answer = true;
  dialog->Save(nullptr);
  EXPECT_EQ(questions, 2);
  const auto sent = Sent(*client);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, CRetailSaveGame::MESSAGE_SAVE_AS);
  EXPECT_EQ(sent[0].second, L"Save_Games\\Old.sav");
  EXPECT_EQ(Last_Map_Name(), L"Old");
  EXPECT_FALSE(dialog->IsVisible());
}

// Empty and escaping names save nothing and say why, in the dialog still
// open.
TEST_F(Save_Dialog_Test, A_New_Name_Saves_Without_Asking_And_Empty_Or_Escaping_Names_Save_Nothing) {
  CPwEditBox &box = *dialog->Name_Box();
  // The box keeps separators out as they are typed.
  box.SetText(L"");
  for (const wchar_t c : std::wstring(L"a\\b/c:")) {
    box.OnChar(c, 1);
  }
  EXPECT_EQ(box.GetText(), L"abc");
  const struct {
    const wchar_t *name;
    const wchar_t *told;
  } refused[] = {
      {L"", L"Missing: SAVE_GAME_NO_NAME"},
      {L"..\\up", L"Missing: SAVE_GAME_NAME_REFUSED"},
      {L"a/b", L"Missing: SAVE_GAME_NAME_REFUSED"},
  };
  // SetText puts in separators that typing would drop, so Save has to check the name itself.
  for (const auto &c : refused) {
    told.clear();
    box.SetText(c.name);
    dialog->Save(nullptr);
    EXPECT_TRUE(Sent(*client).empty()) << c.name;
    EXPECT_EQ(told, std::vector<std::wstring>{c.told}) << c.name;
    EXPECT_TRUE(dialog->IsVisible()) << c.name;
  }
  // The refusals above went through the same callback and were counted.
  questions = 0;
  box.SetText(L"New.SAV");
  dialog->Save(nullptr);
  EXPECT_EQ(questions, 0);
  const auto sent = Sent(*client);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].second, L"Save_Games\\New.SAV.sav");
  EXPECT_EQ(Last_Map_Name(), L"New.SAV");
}

// The load window: No keeps it open; Yes ends its loop with the save chosen.
TEST_F(Save_Dialog_Test, The_Load_Window_Asks_Before_Loading_Unless_Told_Not_To) {
  // With the question, the first Load is answered No and leaves the window cancelled; without it,
  // the same call already goes through. So the expected Was_Cancelled equals the flag.
  for (const bool ask : {true, false}) {
    CInGameLoadWnd *const window = new CInGameLoadWnd(ask);
    application->AddChild(window);
    window->Show(true);
    questions = 0;
    answer = false;
    // No save chosen: nothing to load, nothing asked.
    window->Load(nullptr);
    EXPECT_TRUE(window->Was_Cancelled());
    EXPECT_EQ(questions, 0);
    window->List()->SetSelection(0);
    // Unlike the save dialog's name box, this keeps the extension.
    EXPECT_EQ(window->Get_Selected_Name(), L"Old.sav");
    window->Load(nullptr);
    EXPECT_EQ(questions, ask ? 1 : 0);
    EXPECT_EQ(window->Was_Cancelled(), ask);
    answer = true;
    window->Load(nullptr);
    EXPECT_FALSE(window->Was_Cancelled());
    window->Destroy();
  }
}

class In_Game_Menu_Test : public Front_End_Fixture {};

// A network game has four buttons instead of seven and no Save As, for which Button returns null.
// The first button present takes the same top place in both menus, 250 wide and 30 high, so no gap
// is left.
TEST_F(In_Game_Menu_Test, A_Network_Games_Menu_Starts_With_Options_At_The_Top_Position) {
  for (const bool network : {false, true}) {
    CInGameWnd *const menu = new CInGameWnd(network);
    application->AddChild(menu);
    const std::vector<Retail_button *> &buttons = menu->Buttons();
    ASSERT_EQ(buttons.size(), network ? 4u : 7u);
    EXPECT_EQ(buttons.front()->GetId(), network ? CInGameWnd::OPTIONS : CInGameWnd::SAVE_AS);
    EXPECT_EQ(From_Centre(*buttons.front()), (Edges{-125, -192, 125, -162}));
    EXPECT_EQ(menu->Button(CInGameWnd::SAVE_AS) == nullptr, network);
    menu->Destroy();
  }
}

}  // namespace

}  // namespace in_game_menu_test
