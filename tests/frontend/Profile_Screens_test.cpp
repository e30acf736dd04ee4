/*
 * Drives the profile selection and creation screens by clicks and typed characters, then checks
 * the list rows, the menu stack, the stored settings and the profile files. Each test starts from
 * a temporary directory with two profiles on disk, loaded by a real profile manager and shown by a
 * real front end. Message boxes go into a shared list instead of the screen, and question dialogs
 * are answered from a frame callback that has to be armed before the click that raises them. Tests
 * usually begin by reopening the selection with a chosen remembered name, because that name
 * decides which row starts selected.
 */
#include "Front_End_Fixture.h"

#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailProfileCreation.h"
#include "frontend/CRetailProfileSelection.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_dialog.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_main_menu.h"

#include "PelmWindows/CPwEditBox.h"
#include "PelmWindows/CPwListBox.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "platform/Registry.h"
#include "players/CUserProfileManager.h"
#include "players/Profile_Message_Box.h"
#include "players/User_Profile.h"
#include "tests/core/Temp_Directory.h"

#include <string>
#include <utility>
#include <vector>

namespace profile_screens_test {

namespace {

// The list is static, so it outlives a single test; SetUp empties it, or boxes from an earlier
// test would be counted.
std::vector<std::pair<std::wstring, std::wstring>> &Boxes() {
  static std::vector<std::pair<std::wstring, std::wstring>> boxes;
  return boxes;
}
void Record_Box(const std::wstring &title, const std::wstring &text) { Boxes().emplace_back(title, text); }

// The front end's profile screens over a fresh saved area holding the
// profiles Amy and Bob, with settings of their own. Boxes are recorded.
class Profile_Screens : public Front_End_Fixture {
 protected:
  void SetUp() override {
    Front_End_Fixture::SetUp();
    // Any file manager already there goes first, so that Start below mounts this test's own
    // directory.
    Delete_Game_File_Manager();
    root.Write("data.pmp/.keep", "");
    for (const char *const name : {"Amy", "Bob"}) {
      root.Write(std::string("saved/Users/") + name + ".usr",
                 "\xFF\xFE" + Wide_To_Utf16le_Bytes(L"User Name \"" + Utf8_To_Wide(name) + L"\" End_User"));
    }
    // The profile files must be on disk by this point, since the manager created next loads them
    // through this mount.
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    profiles = std::make_unique<CUserProfileManager>(*Game_file_manager::Get());
    profiles->load_all_profiles();

    frontEnd = new Retail_front_end(nullptr, &settings, profiles.get());
    application->AddChild(frontEnd);
    frontEnd->Show(true);
    selection = frontEnd->Get_Profile_Selection();
    // The screen installs the game's own box; the tests watch instead.
    Set_Profile_Message_Box(Record_Box);
    Boxes().clear();
  }

  // Takes things down against the order of their use: the front end holds a plain pointer to the
  // profile manager, which in turn was built on the file manager, so each user goes before what it
  // uses.
  void TearDown() override {
    frontEnd->Destroy();
    Set_Profile_Message_Box(nullptr);
    profiles.reset();
    Delete_Game_File_Manager();
    Front_End_Fixture::TearDown();
  }

  // Shows the selection again, as the front end does, with the remembered name.
  void Open_Selection(const std::wstring &remembered) {
    // Popped first when it is already on top, so the same window is not stacked twice; after an OK
    // that left the screen there is nothing to pop.
    if (Top() == selection) {
      front_end_pop_menu(*frontEnd);
    }
    // Written before the push, because the screen picks its starting row from this value as it
    // opens.
    settings.WriteString("", CRetailProfileSelection::ACTIVE_PROFILE_VALUE, remembered);
    front_end_push_menu(*frontEnd, selection);
  }

  std::vector<std::wstring> Rows() const {
    std::vector<std::wstring> rows;
    const CPwListBox &list = *selection->Get_Profile_List();
    for (int32_t row = 0; row < list.GetRowCount(); ++row) {
      rows.push_back(*list.GetItemText(row, 0));
    }
    return rows;
  }

  // Characters go to the application, not to a box, so the name box must have the focus for them
  // to land there.
  void Type(const std::wstring &text) {
    for (const wchar_t c : text) {
      application->OnMessage(CPwApplication::WM_CHAR, static_cast<uint32_t>(c), 0);
    }
  }

  // Answers the next question dialog with its first (Yes) or second (No) button.
  void Answer_Next_Question(Retail_dialog &dialog, const bool yes) {
    // Call this before the click that raises the question: the answer is given from the next frame
    // drawn. Clearing onFrame destroys this lambda and its captures while it still runs, so they
    // are copied to locals first. Clearing before the click also keeps a frame drawn during it
    // from answering again.
    renderer->onFrame = [this, &dialog, yes](uint32_t) {
      Profile_Screens *const self = this;
      Retail_dialog &asked = dialog;
      const bool answer = yes;
      self->renderer->onFrame = nullptr;
      self->Click(*(answer ? asked.Get_First_Button() : asked.Get_Second_Button()));
    };
  }

  CPwWindow *Top() const { return frontEnd->Get_Menu_Stack().back(); }

  Temp_Directory root;
  // Declared ahead of settings, which is built on it and must be destroyed before it.
  platform::Registry store;
  CQvRegistryObj settings{store};
  std::unique_ptr<CUserProfileManager> profiles;
  Retail_front_end *frontEnd = nullptr;
  CRetailProfileSelection *selection = nullptr;
};

// Amy is row 0 and Bob row 1. With two profiles listed, a name that matches neither exactly, such
// as "bob", leaves the selection at -1.
TEST_F(Profile_Screens, The_Remembered_Profile_Is_Selected_Only_When_Its_Case_Matches) {
  const struct {
    const wchar_t *remembered;
    int32_t selected;
  } cases[] = {{L"Bob", 1}, {L"bob", -1}, {L"", -1}, {L"Nobody", -1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(Wide_To_Utf8(c.remembered));
    Open_Selection(c.remembered);
    EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Amy", L"Bob"}));
    EXPECT_EQ(selection->Get_Profile_List()->GetSelection(), c.selected);
    EXPECT_EQ(application->GetFocus(), selection->Get_Profile_List());
  }
}

TEST_F(Profile_Screens, OK_Without_A_Selection_Asks_For_One_And_Stays) {
  // The wrong case is a way to open the screen with no row selected.
  Open_Selection(L"bob");
  Click(*selection->Get_OK_Button());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], std::make_pair(std::wstring(L"Missing: PROFILE_WINOW"),
                                       std::wstring(L"Missing: PROFILE_MUST_SELECT_A_PROFILE")));
  EXPECT_EQ(Top(), selection);
  EXPECT_EQ(profiles->GetCurrentProfile(), nullptr);
}

TEST_F(Profile_Screens, OK_Makes_The_Chosen_Profile_Current_Remembers_It_And_Leaves) {
  Open_Selection(L"Bob");
  // Row 0 is Amy while Bob is remembered, so the checks below tell the player's choice from the
  // old setting.
  selection->Get_Profile_List()->SetSelection(0);
  Click(*selection->Get_OK_Button());
  EXPECT_TRUE(Boxes().empty());
  ASSERT_NE(profiles->GetCurrentProfile(), nullptr);
  EXPECT_EQ(profiles->GetCurrentProfile()->Get_Name(), L"Amy");
  std::wstring remembered;
  settings.ReadString("", CRetailProfileSelection::ACTIVE_PROFILE_VALUE, remembered);
  EXPECT_EQ(remembered, L"Amy");
  EXPECT_EQ(frontEnd->Get_Menu_Stack(), std::vector<CPwWindow *>{frontEnd->Get_Main_Menu()});
}

TEST_F(Profile_Screens, A_New_Profile_Is_Listed_Last_And_Selected) {
  Open_Selection(L"Bob");
  Click(*selection->Get_New_Button());
  CRetailProfileCreation *const creation = selection->Get_Creation_Window();
  ASSERT_EQ(Top(), creation);
  EXPECT_EQ(application->GetFocus(), creation->Get_Name_Box());
  Type(L"Abe");
  Click(*creation->Get_OK_Button());

  EXPECT_EQ(Top(), selection);
  // Abe would come first in alphabetical order, so the third place shows that a new profile is
  // appended, not sorted in.
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Amy", L"Bob", L"Abe"}));
  EXPECT_EQ(selection->Get_Profile_List()->GetSelection(), 2);
  EXPECT_TRUE(root.Exists("saved/Users/Abe.usr"));
  // The creation window starts empty each time; a name in use makes
  // nothing, and the remembered profile is selected again.
  Click(*selection->Get_New_Button());
  EXPECT_TRUE(creation->Get_Name_Box()->GetText().empty());
  Type(L"Amy");
  Click(*creation->Get_OK_Button());
  EXPECT_EQ(Top(), selection);
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Amy", L"Bob", L"Abe"}));
  // Row 1 is Bob, still the remembered name because the selection's own OK was never clicked.
  EXPECT_EQ(selection->Get_Profile_List()->GetSelection(), 1);
}

TEST_F(Profile_Screens, The_Only_Profile_Is_Selected_When_None_Is_Remembered) {
  Open_Selection(L"Amy");
  Answer_Next_Question(*selection->Get_Delete_Dialog(), true);
  Click(*selection->Get_Remove_Button());
  ASSERT_EQ(Rows(), std::vector<std::wstring>{L"Bob"});
  // Tries no remembered name, then the name of the removed profile. Each pass writes the setting
  // anew, since OK in the pass before has stored Bob.
  for (const wchar_t *const remembered : {L"", L"Amy"}) {
    Open_Selection(remembered);
    EXPECT_EQ(selection->Get_Profile_List()->GetSelection(), 0);
    Click(*selection->Get_OK_Button());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Top(), frontEnd->Get_Main_Menu());
  }
}

TEST_F(Profile_Screens, The_Name_Box_Refuses_The_41st_Character) {
  Open_Selection(L"");
  Click(*selection->Get_New_Button());
  // The last character differs from the rest, so the check also fails if it replaced an earlier
  // one.
  Type(std::wstring(40, L'n') + L"x");
  EXPECT_EQ(selection->Get_Creation_Window()->Get_Name_Box()->GetText(), std::wstring(40, L'n'));
}

TEST_F(Profile_Screens, Creating_Without_A_Name_Asks_For_One_And_Cancel_Goes_Back_Unchanged) {
  Open_Selection(L"");
  Click(*selection->Get_New_Button());
  CRetailProfileCreation *const creation = selection->Get_Creation_Window();
  Click(*creation->Get_OK_Button());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].second, L"Missing: PROFILE_ERROR_CREATING_PROFILE");
  EXPECT_EQ(Top(), creation);

  // Typed so that Cancel has a name to throw away; Cy must not turn up in the rows.
  Type(L"Cy");
  Click(*creation->Get_Cancel_Button());
  EXPECT_EQ(Top(), selection);
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Amy", L"Bob"}));
}

TEST_F(Profile_Screens, Remove_Deletes_The_Selected_Profile_Only_On_Yes) {
  Open_Selection(L"Amy");
  Answer_Next_Question(*selection->Get_Delete_Dialog(), false);
  Click(*selection->Get_Remove_Button());
  EXPECT_EQ(Rows(), (std::vector<std::wstring>{L"Amy", L"Bob"}));

  Answer_Next_Question(*selection->Get_Delete_Dialog(), true);
  Click(*selection->Get_Remove_Button());
  EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Bob"});
  // Bob is now the only profile yet stays unselected: a lone profile is selected when the screen
  // opens, not after a removal.
  EXPECT_EQ(selection->Get_Profile_List()->GetSelection(), -1);
  EXPECT_FALSE(root.Exists("saved/Users/Amy.usr"));

  // Nothing selected: no question, nothing removed.
  Click(*selection->Get_Remove_Button());
  EXPECT_EQ(Rows(), std::vector<std::wstring>{L"Bob"});
}

TEST_F(Profile_Screens, Cancel_Asks_To_Quit_And_Yes_Asks_The_Application_To_End_While_The_Screen_Stays) {
  // The application object that takes the quit request.
  CQvApp *const app = new CQvApp(settings);
  Open_Selection(L"");
  Answer_Next_Question(*selection->Get_Exit_Dialog(), false);
  Click(*selection->Get_Cancel_Button());
  EXPECT_EQ(app->Queued_Message_Count(), 0u);
  EXPECT_EQ(Top(), selection);

  Answer_Next_Question(*selection->Get_Exit_Dialog(), true);
  Click(*selection->Get_Cancel_Button());
  // Yes merely queues the request; the application is quitting once OnIdle has handled it.
  EXPECT_EQ(app->Queued_Message_Count(), 1u);
  EXPECT_EQ(Top(), selection);
  app->OnIdle();
  EXPECT_TRUE(app->IsQuitting());
  app->Destroy();
}

}  // namespace

}  // namespace profile_screens_test
