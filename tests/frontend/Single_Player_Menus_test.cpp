#include "tests/PelmWindows/Fake_Renderer.h"

#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailCampaignContents.h"
#include "frontend/CRetailSelectCampaign.h"
#include "frontend/Retail_button.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_list_box.h"
#include "frontend/Retail_load_menu.h"
#include "frontend/Retail_main_menu.h"
#include "frontend/Retail_single_player_menu.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwListBox.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "platform/Registry.h"
#include "players/CUserProfileManager.h"
#include "players/Campaign.h"
#include "players/Profile_Message_Box.h"
#include "players/User_Profile.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace single_player_menus_test {

namespace {

// The application that records the games it is asked to start.
class Recording_App : public CQvApp {
 public:
  explicit Recording_App(CQvRegistryObj &settings) : CQvApp(settings) {}
  void StartSinglePlayerGame(const std::wstring &path) override { started.push_back(path); }
  std::vector<std::wstring> started;

 protected:
  ~Recording_App() override = default;
};

void Ignore_Box(const std::wstring &, const std::wstring &) {}

// The front end past the profile screen, on the main menu, over a game
// root with the campaigns Tutorial and "My Campaign", the level files
// "Basic Economy.lvl" and "mine.lvl", and two saved games. The profile Amy
// is current; tests write her unlocked levels.
class Single_Player_Menus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (CPwApplication::Exists()) {
      CPwApplication::Instance().Destroy();
    }
    Delete_Game_File_Manager();
    root.Write("data.pmp/Campaigns/Tutorial.cam",
               "FIRST_LEVEL \"Save_Games\\Basic Economy.lvl\"\nSYNOPSIS CAMPAIGN_TUTORIAL_SYNOPSIS\n");
    root.Write("data.pmp/Campaigns/My Campaign.cam", "FIRST_LEVEL \"Save_Games/Mine.lvl\"\nSYNOPSIS MINE\n");
    root.Write("data.pmp/Save_Games/Basic Economy.lvl", "");
    root.Write("data.pmp/Save_Games/mine.lvl", "");
    root.Write("saved/Save_Games/Later.sav", "");
    root.Write("saved/Save_Games/Earlier.sav", "");
    Write_Profile(L"");
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    Set_Profile_Message_Box(Ignore_Box);
    Campaign::Set_Current(nullptr);

    app = new Recording_App(settings);
    renderer.onFrame = nullptr;
    app->Init(&renderer);
  }

  void TearDown() override {
    renderer.onFrame = nullptr;
    if (frontEnd != nullptr) {
      frontEnd->Destroy();
    }
    app->Destroy();
    profiles.reset();
    Campaign::Set_Current(nullptr);
    Set_Profile_Message_Box(nullptr);
    Delete_Game_File_Manager();
  }

  // Amy's profile with one campaign entry, "Tutorial", holding these
  // quoted level names; empty: no entry.
  void Write_Profile(const std::wstring &tutorialLevels) {
    std::wstring text = L"User Name \"Amy\"\n";
    if (!tutorialLevels.empty()) {
      text += L"Campaign Name \"Tutorial\" Unlocked_Levels " + tutorialLevels + L" Unlocked_Levels_End Campaign_End\n";
    }
    root.Write("saved/Users/Amy.usr", "\xFF\xFE" + Wide_To_Utf16le_Bytes(text + L"End_User\n"));
  }

  // Builds the front end (as a program start does) and opens the single-player menu.
  void Start() {
    profiles = std::make_unique<CUserProfileManager>(*Game_file_manager::Get());
    profiles->load_all_profiles();
    ASSERT_NE(profiles->SetCurrentProfile(L"Amy"), nullptr);
    frontEnd = new Retail_front_end(nullptr, &settings, profiles.get());
    app->AddChild(frontEnd);
    frontEnd->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
    frontEnd->Show(true);
    front_end_pop_menu(*frontEnd);
    Click(*frontEnd->Get_Main_Menu()->Get_Buttons()[0]);
    menu = frontEnd->Get_Main_Menu()->Get_Single_Player_Menu();
    ASSERT_EQ(Top(), menu);
    selection = menu->Get_Campaign_Selection();
    contents = selection->Get_Campaign_Contents();
    load = menu->Get_Load_Menu();
  }

  void Click(const CPwWidget &widget) {
    float l = 0.0f;
    float t = 0.0f;
    float r = 0.0f;
    float b = 0.0f;
    widget.GetScreenRect(l, t, r, b);
    renderer.cursorX = (l + r) / 2;
    renderer.cursorY = (t + b) / 2;
    app->OnMessage(CPwApplication::WM_MOUSEMOVE, 0, 0);
    app->OnMessage(CPwApplication::WM_LBUTTONDOWN, 1, 0);
    app->OnMessage(CPwApplication::WM_LBUTTONUP, 0, 0);
  }

  CPwWindow *Top() const { return frontEnd->Get_Menu_Stack().back(); }

  static std::vector<std::wstring> Rows(const CPwListBox &list) {
    std::vector<std::wstring> rows;
    for (int32_t row = 0; row < list.GetRowCount(); ++row) {
      rows.push_back(*list.GetItemText(row, 0));
    }
    return rows;
  }

  std::wstring Setting(const char *name) {
    std::wstring text;
    settings.ReadString("", name, text);
    return text;
  }

  // The row of that text in the list, or -1.
  static int32_t Row_Of(const CPwListBox &list, const std::wstring &text) {
    for (int32_t row = 0; row < list.GetRowCount(); ++row) {
      if (*list.GetItemText(row, 0) == text) {
        return row;
      }
    }
    return -1;
  }

  Temp_Directory root;
  platform::Registry store;
  CQvRegistryObj settings{store};
  Fake_Renderer renderer;
  Recording_App *app = nullptr;
  std::unique_ptr<CUserProfileManager> profiles;
  Retail_front_end *frontEnd = nullptr;
  Retail_single_player_menu *menu = nullptr;
  CRetailSelectCampaign *selection = nullptr;
  CRetailCampaignContents *contents = nullptr;
  Retail_load_menu *load = nullptr;
};

TEST_F(Single_Player_Menus, The_Menu_Offers_New_Campaign_Load_And_Back) {
  Start();
  ASSERT_EQ(menu->Get_Buttons().size(), 3u);
  const wchar_t *const captions[] = {L"SINGLE_PLAYER_MENU_NEW_CAMPAIGN_BUTTON", L"SINGLE_PLAYER_MENU_LOAD_BUTTON",
                                     L"SINGLE_PLAYER_MENU_BACK_BUTTON"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(menu->Get_Buttons()[i]->GetCaption(), std::wstring(L"Missing: ") + captions[i]);
  }
  EXPECT_EQ(menu->Get_Title_Label()->text, L"Missing: SINGLE_PLAYER_MENU_TITLE");
  Click(*menu->Get_Buttons()[0]);
  EXPECT_EQ(Top(), selection);
  Click(*selection->Get_Cancel_Button());
  Click(*menu->Get_Buttons()[1]);
  EXPECT_EQ(Top(), load);
  Click(*load->Get_Cancel_Button());
  Click(*menu->Get_Buttons()[2]);
  EXPECT_EQ(Top(), frontEnd->Get_Main_Menu());
}

// A campaign the game knows is shown by its key's text, another by its file
// name; the remembered name is matched ignoring case, and the synopsis
// follows the selection.
TEST_F(Single_Player_Menus, Campaigns_Are_Listed_By_Key_Or_File_Name_With_The_Remembered_One_Selected) {
  const struct {
    const wchar_t *remembered;
    const wchar_t *selected;
    const wchar_t *synopsis;
  } cases[] = {{L"my campaign", L"My Campaign", L"Missing: MINE"},
               {L"MISSING: CAMPAIGN_TUTORIAL", L"Missing: CAMPAIGN_TUTORIAL", L"Missing: CAMPAIGN_TUTORIAL_SYNOPSIS"},
               {L"Tutorial", nullptr, L""},
               {L"", nullptr, L""}};
  for (const auto &c : cases) {
    SCOPED_TRACE(Wide_To_Utf8(c.remembered));
    settings.WriteString("", "LastCampaignName", c.remembered);
    Start();
    const CPwListBox &list = *selection->Get_Campaign_List();
    EXPECT_EQ(list.GetRowCount(), 2);
    EXPECT_GE(Row_Of(list, L"Missing: CAMPAIGN_TUTORIAL"), 0);
    EXPECT_GE(Row_Of(list, L"My Campaign"), 0);
    EXPECT_EQ(list.GetSelection(), c.selected != nullptr ? Row_Of(list, c.selected) : -1);
    EXPECT_EQ(selection->Get_Synopsis()->GetText(), c.synopsis);
    frontEnd->Destroy();
    frontEnd = nullptr;
  }
}

TEST_F(Single_Player_Menus, OK_Without_A_Campaign_Asks_For_One_And_Stays) {
  Start();
  Click(*menu->Get_Buttons()[0]);
  // Without a display the box is logged and answered at once.
  testing::internal::CaptureStderr();
  Click(*selection->Get_OK_Button());
  EXPECT_NE(testing::internal::GetCapturedStderr().find(
                "[Missing: CAMPAIGN_SELECT] Missing: CAMPAIGN_SELECT_A_CAMPAIGN_FIRST"),
            std::string::npos);
  EXPECT_EQ(Top(), selection);
  EXPECT_EQ(Campaign::Get_Current(), nullptr);
  EXPECT_EQ(Setting("LastCampaignName"), L"");
}

// OK on a campaign makes it current under its file name, remembers the
// shown text, and opens its contents over the selection.
TEST_F(Single_Player_Menus, OK_On_A_Campaign_Makes_It_Current_And_Opens_Its_Levels) {
  Write_Profile(L"\"Basic Economy.lvl\"");
  Start();
  Click(*menu->Get_Buttons()[0]);
  CPwListBox &list = *selection->Get_Campaign_List();
  list.SetSelection(Row_Of(list, L"Missing: CAMPAIGN_TUTORIAL"));
  Click(*selection->Get_OK_Button());
  ASSERT_NE(Campaign::Get_Current(), nullptr);
  EXPECT_EQ(Campaign::Get_Current()->Get_Name(), L"Tutorial");
  EXPECT_EQ(Setting("LastCampaignName"), L"Missing: CAMPAIGN_TUTORIAL");
  EXPECT_EQ(frontEnd->Get_Menu_Stack(), (std::vector<CPwWindow *>{frontEnd->Get_Main_Menu(), menu, selection,
                                                                   contents}));
  EXPECT_EQ(Rows(*contents->Get_Level_List()), std::vector<std::wstring>{L"Missing: Basic_Economic_Tutorial"});
}

// Only levels whose file exists under exactly the unlocked name are offered,
// in the profile's order; an unknown level shows its file name.
TEST_F(Single_Player_Menus, Unlocked_Levels_Are_Listed_Only_With_A_File_Of_The_Exact_Name) {
  Write_Profile(L"\"mine.lvl\" \"Mine.lvl\" \"Basic Economy.lvl\" \"basic economy.lvl\" \"Gone.lvl\"");
  Start();
  Campaign::Set_Current(Campaign::Load(L"Tutorial"));
  settings.WriteString("", "LastSelectedCampaignName", L"BASIC ECONOMY.LVL");
  front_end_push_menu(*frontEnd, contents);
  const Retail_list_box &list = *contents->Get_Level_List();
  EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"mine.lvl", L"Missing: Basic_Economic_Tutorial"}));
  EXPECT_EQ(list.GetSelection(), 1);
  EXPECT_FALSE(list.IsShowingExtensions());
  EXPECT_EQ(profiles->GetCurrentProfile()->Find_Campaign(L"Tutorial")->levels.size(), 5u);
}

// With nothing unlocked the campaign's first level is unlocked by its leaf
// name, once; when its file is missing the list stays empty.
TEST_F(Single_Player_Menus, An_Empty_List_Unlocks_The_First_Level_Once) {
  const struct {
    const wchar_t *campaign;
    std::vector<std::wstring> rows;
    std::vector<std::wstring> unlocked;
  } cases[] = {
      {L"Tutorial", {L"Missing: Basic_Economic_Tutorial"}, {L"Basic Economy.lvl"}},
      // "Mine.lvl" is not the file "mine.lvl".
      {L"My Campaign", {}, {L"Mine.lvl"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(Wide_To_Utf8(c.campaign));
    Write_Profile(L"");
    Start();
    Campaign::Set_Current(Campaign::Load(c.campaign));
    front_end_push_menu(*frontEnd, contents);
    EXPECT_EQ(Rows(*contents->Get_Level_List()), c.rows);
    const User_Profile::Campaign_Entry *const entry = profiles->GetCurrentProfile()->Find_Campaign(c.campaign);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->levels, c.unlocked);
    // Shown again: the entry exists, so nothing more is unlocked.
    front_end_pop_menu(*frontEnd);
    front_end_push_menu(*frontEnd, contents);
    EXPECT_EQ(entry->levels, c.unlocked);
    frontEnd->Destroy();
    frontEnd = nullptr;
  }
}

// Starting a level remembers it, posts its path and goes back to the
// single-player menu; without a row nothing happens.
TEST_F(Single_Player_Menus, Starting_A_Level_Posts_Its_Path_And_Pops_Two_Screens) {
  Write_Profile(L"\"Basic Economy.lvl\"");
  Start();
  Click(*menu->Get_Buttons()[0]);
  CPwListBox &campaigns = *selection->Get_Campaign_List();
  campaigns.SetSelection(Row_Of(campaigns, L"Missing: CAMPAIGN_TUTORIAL"));
  Click(*selection->Get_OK_Button());
  contents->Get_Level_List()->ClearSelection();
  Click(*contents->Get_OK_Button());
  EXPECT_EQ(Top(), contents);
  EXPECT_EQ(app->Queued_Message_Count(), 0u);

  contents->Get_Level_List()->SetSelection(0);
  Click(*contents->Get_OK_Button());
  EXPECT_EQ(Top(), menu);
  EXPECT_EQ(Setting("LastSelectedCampaignName"), L"Basic Economy.lvl");
  app->OnIdle();
  EXPECT_EQ(app->started, std::vector<std::wstring>{L"Save_Games\\Basic Economy.lvl"});
}

TEST_F(Single_Player_Menus, Load_Lists_Saves_Sorted_And_Sends_The_Chosen_One_With_Its_Extension) {
  settings.WriteString("", "LastMapName", L"Later.sav");
  Start();
  Click(*menu->Get_Buttons()[1]);
  Retail_list_box &list = *load->Get_Saved_Game_List();
  EXPECT_EQ(Rows(list), (std::vector<std::wstring>{L"Earlier.sav", L"Later.sav"}));
  EXPECT_EQ(list.GetSelection(), 1);
  EXPECT_EQ(app->GetFocus(), &list);

  // Cancel keeps the choice for the next time.
  list.SetSelection(0);
  Click(*load->Get_Cancel_Button());
  EXPECT_EQ(Setting("LastMapName"), L"Earlier.sav");

  Click(*menu->Get_Buttons()[1]);
  list.ClearSelection();
  Click(*load->Get_OK_Button());
  EXPECT_EQ(Top(), load);
  EXPECT_EQ(app->Queued_Message_Count(), 0u);

  // The list stays open until a game has started: here none starts, as
  // when the save does not load, and the player may choose again.
  list.SetSelection(1);
  Click(*load->Get_OK_Button());
  EXPECT_EQ(Setting("LastMapName"), L"Later.sav");
  app->OnIdle();
  EXPECT_EQ(app->started, std::vector<std::wstring>{L"Save_Games\\Later.sav"});
  EXPECT_EQ(Top(), load);
}

}  // namespace

}  // namespace single_player_menus_test
