/*
 * Runs CUserProfileManager against real files under the fixture's root and checks which profiles
 * it lists, under which names, and what becomes of files that do not load. A test first lays out
 * saved/Users and then gets a manager in one of two ways: GetInstance, which hands back the shared
 * one with its profiles loaded, or a local object built on Files(), on which the test calls
 * load_all_profiles itself. CreateProfile and DeleteProfile return true when they fail, so a
 * successful call is checked with a FALSE assertion. The shared manager would outlive its test, so
 * TearDown releases it.
 */
#include "players/CUserProfileManager.h"

#include "core/Diagnostic_Trace.h"
#include "players/User_Profile.h"
#include "tests/players/Profile_Fixture.h"

#include <memory>

namespace cuserprofilemanager_test {

namespace {

class Profile_Manager_Test : public Profile_Fixture {
 protected:
  // The manager goes before the base fixture is torn down, so that it never outlives the set-up it
  // was loaded in. Tests that built a local manager come through here too.
  void TearDown() override {
    CUserProfileManager::ReleaseInstance();
    Profile_Fixture::TearDown();
  }

  // Walks the manager with its own iterator, so the result keeps the listing order. Tests compare
  // whole vectors and thereby check order and count as well as names.
  std::vector<std::wstring> Names(const CUserProfileManager &manager) {
    std::vector<std::wstring> names;
    CUserProfileManager::Iterator at;
    for (User_Profile *profile = manager.GetFirstProfile(at); profile != nullptr;
         profile = manager.GetNextProfile(at)) {
      names.push_back(profile->Get_Name());
    }
    return names;
  }

  // File stem and inner name agree here, which is the plain case. The name goes between the quotes
  // unescaped, so one holding a quote would end the string early.
  void Write_Named_Profile(const std::wstring &name) {
    Write_Saved_Profile(Wide_To_Utf8(name) + ".usr", L"User Name \"" + name + L"\" End_User");
  }

  // A broken "Player.usr" with the first `taken` set-aside names in use;
  // loads the profiles and returns the broken file's bytes.
  std::string Load_With_Broken_Player_And_Names_Taken(CUserProfileManager &manager, const int32_t taken) {
    // The closing quote and End_User are missing, and that is what makes the file unreadable.
    Write_Saved_Profile("Player.usr", L"User Name \"Player");
    // The first set-aside name has no number and the second has 2: with taken at 3 the files are
    // Player.usr.bad, Player.usr.bad2 and Player.usr.bad3.
    for (int32_t number = 1; number <= taken; ++number) {
      root.Write("saved/Users/Player.usr.bad" + (number == 1 ? std::string() : std::to_string(number)), "older");
    }
    // Read before loading, because loading may move the file to another name.
    const std::string broken = root.Read("saved/Users/Player.usr");
    // The sink captures this, so the previous one must be put back before the fixture dies.
    // Restoring it straight after the load also keeps later trace out of traced.
    const Diagnostic_Sink previous = Set_Diagnostic_Sink([this](const std::string &text) { traced += text; });
    manager.load_all_profiles();
    Set_Diagnostic_Sink(previous);
    return broken;
  }

  // What the diagnostic sink received while the helper above was loading; empty in tests that do
  // not use that helper.
  std::string traced;
};

TEST_F(Profile_Manager_Test, A_First_Start_Makes_The_Default_Profile_With_The_Four_Tutorial_Levels) {
  CUserProfileManager *const manager = CUserProfileManager::GetInstance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(Names(*manager), std::vector<std::wstring>{L"Player"});
  EXPECT_EQ(manager->GetCurrentProfile(), nullptr);
  CUserProfileManager::Iterator at;
  // Find_Campaign takes the campaign's name, the same one that Get_Name of the current campaign
  // gives below.
  const User_Profile::Campaign_Entry *const tutorial = manager->GetFirstProfile(at)->Find_Campaign(L"Tutorial");
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(tutorial->levels, std::vector<std::wstring>(std::begin(CUserProfileManager::TUTORIAL_LEVELS),
                                                        std::end(CUserProfileManager::TUTORIAL_LEVELS)));
  ASSERT_NE(Campaign::Get_Current(), nullptr);
  EXPECT_EQ(Campaign::Get_Current()->Get_Name(), L"Tutorial");
  EXPECT_TRUE(root.Exists("saved/Users/Player.usr"));

  // The next start reads it back instead of making another.
  CUserProfileManager::ReleaseInstance();
  // Releasing the manager also drops the current campaign, so the next start begins without one.
  EXPECT_EQ(Campaign::Get_Current(), nullptr);
  EXPECT_EQ(Names(*CUserProfileManager::GetInstance()), std::vector<std::wstring>{L"Player"});
}

TEST_F(Profile_Manager_Test, Without_The_Tutorial_Campaign_The_Default_Profile_Has_No_Levels) {
  // The campaign has to be gone before GetInstance, since that call already makes the default
  // profile. The profile is still made, but with no campaign entry at all rather than one with an
  // empty level list.
  std::filesystem::remove(root.path / "data.pmp/Campaigns/Tutorial.cam");
  CUserProfileManager *const manager = CUserProfileManager::GetInstance();
  CUserProfileManager::Iterator at;
  ASSERT_NE(manager->GetFirstProfile(at), nullptr);
  EXPECT_TRUE(manager->GetFirstProfile(at)->Get_Campaigns().empty());
}

// Zed is written before Amy, so the expected order cannot come from the order of writing. The
// exact list also shows that no default profile is added once at least one file has loaded.
TEST_F(Profile_Manager_Test, An_Unreadable_Profile_Is_Set_Aside_And_The_Others_Load_In_Name_Order) {
  Write_Named_Profile(L"Zed");
  Write_Named_Profile(L"Amy");
  Write_Saved_Profile("Broken.usr", L"User Name \"Broken");
  CUserProfileManager *const manager = CUserProfileManager::GetInstance();
  EXPECT_EQ(Names(*manager), (std::vector<std::wstring>{L"Amy", L"Zed"}));
  EXPECT_FALSE(root.Exists("saved/Users/Broken.usr"));
  EXPECT_TRUE(root.Exists("saved/Users/Broken.usr.bad"));
}

// With all but one of the set-aside names in use, the search must run to its upper end. An
// off-by-one there would leave the file in place and send this test down the path of the next one.
TEST_F(Profile_Manager_Test, A_Broken_Profile_Takes_The_Last_Free_Set_Aside_Name) {
  CUserProfileManager manager(Files());
  const std::string broken =
      Load_With_Broken_Player_And_Names_Taken(manager, CUserProfileManager::MAX_SET_ASIDE_NAMES - 1);
  // Equal bytes show that the file was moved as it was and that the text "older" was not what
  // ended up under this name.
  EXPECT_EQ(root.Read("saved/Users/Player.usr.bad" + std::to_string(CUserProfileManager::MAX_SET_ASIDE_NAMES)),
            broken);
  // Moving the broken file away freed Player.usr, so the default profile can have its usual name.
  EXPECT_EQ(Names(manager), std::vector<std::wstring>{L"Player"});
  EXPECT_TRUE(manager.Kept_Unreadable_Files().empty());
}

// One more name taken than in the test before, and the outcome turns round: the file stays, is
// reported as kept, and its name is blocked for new profiles.
TEST_F(Profile_Manager_Test, A_Broken_Profile_With_No_Free_Set_Aside_Name_Is_Kept_And_Never_Overwritten) {
  CUserProfileManager manager(Files());
  const std::string broken = Load_With_Broken_Player_And_Names_Taken(manager, CUserProfileManager::MAX_SET_ASIDE_NAMES);
  EXPECT_EQ(root.Read("saved/Users/Player.usr"), broken);
  // Kept files are reported by the manager's own path, with lower-case users and a backslash, not
  // by the path on disk.
  EXPECT_EQ(manager.Kept_Unreadable_Files(), std::vector<std::wstring>{L"users\\Player.usr"});
  // The default profile starts under a new name, and the trace says why.
  EXPECT_EQ(Names(manager), std::vector<std::wstring>{L"Player 2"});
  EXPECT_TRUE(root.Exists("saved/Users/Player 2.usr"));
  EXPECT_NE(traced.find("\"users\\Player.usr\" does not load and cannot be set aside"), std::string::npos) << traced;
  EXPECT_NE(traced.find("named \"Player 2\""), std::string::npos) << traced;
  // Nor does a new profile of that name, in any case, replace it.
  Boxes().clear();
  // True means failure. The lower-case name checks that the comparison with the kept Player.usr
  // ignores case; otherwise a file system that ignores case would let the new profile replace it.
  EXPECT_TRUE(manager.CreateProfile(L"player"));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].second, L"Missing: PROFILE_ERROR_CREATING_PROFILE");
  EXPECT_EQ(root.Read("saved/Users/Player.usr"), broken);
}

// The data folder's copy has the same leaf name and the same bytes, and its folder differs in case
// as well (users against Users). Listing both would show one player twice.
TEST_F(Profile_Manager_Test, A_Profile_Found_In_The_Data_And_The_Saved_Area_Is_Listed_Once) {
  Write_Named_Profile(L"Amy");
  root.Write("data.pmp/users/Amy.usr", root.Read("saved/Users/Amy.usr"));
  CUserProfileManager manager(Files());
  manager.load_all_profiles();
  EXPECT_EQ(Names(manager), std::vector<std::wstring>{L"Amy"});
}

TEST_F(Profile_Manager_Test, Names_That_Are_No_Safe_File_Stem_Are_Refused_Before_Any_File_Is_Made) {
  Write_Named_Profile(L"Amy");
  CUserProfileManager manager(Files());
  manager.load_all_profiles();
  struct Case {
    std::wstring name;
    // The text of the one message box expected, or null when the name is accepted.
    const wchar_t *box;
  };
  // The first two rows fix the length limit, 40 characters in and 41 out. AMY and Amy are both
  // refused beside the existing Amy, but with different boxes: the exact name is reported as in
  // use, while one that differs in case gets the general creation error.
  const Case cases[] = {
      {std::wstring(40, L'x'), nullptr},
      {std::wstring(41, L'x'), L"Missing: PROFILE_ERROR_CREATING_PROFILE"},
      {L"", L"Missing: PROFILE_ERROR_CREATING_PROFILE"},
      {L"a\\b", L"Missing: PROFILE_ERROR_CREATING_PROFILE"},
      {L"end\\", L"Missing: PROFILE_ERROR_CREATING_PROFILE"},
      {L"a/b", L"Missing: PROFILE_ERROR_CREATING_PROFILE"},
      {L"..", L"Missing: PROFILE_ERROR_CREATING_PROFILE"},
      {L"a.b", nullptr},
      {L"c:x", L"Missing: PROFILE_ERROR_CREATING_PROFILE"},
      {L"say \"hi\"", L"Missing: PROFILE_ERROR_CREATING_PROFILE"},
      {L"tab\there", L"Missing: PROFILE_ERROR_CREATING_PROFILE"},
      {L"AMY", L"Missing: PROFILE_ERROR_CREATING_PROFILE"},
      {L"Amy", L"Missing: PROFILE_NAME_ALREADY_IN_USE"},
      {L"Jos\u00e9", nullptr},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Wide_To_Utf8(c.name));
    Boxes().clear();
    // All cases share one manager, so accepted names pile up; each case is measured against the
    // count just before it.
    const size_t before = Names(manager).size();
    const bool failed = manager.CreateProfile(c.name);
    EXPECT_EQ(failed, c.box != nullptr);
    EXPECT_EQ(Names(manager).size(), before + (failed ? 0 : 1));
    if (c.box != nullptr) {
      ASSERT_EQ(Boxes().size(), 1u);
      EXPECT_EQ(Boxes()[0].second, c.box);
    } else {
      EXPECT_TRUE(Boxes().empty());
      // A new profile is appended, so the accepted name must be the last one listed.
      EXPECT_EQ(Names(manager).back(), c.name);
    }
  }
  // Only the accepted names left files behind.
  size_t files = 0;
  for (const auto &entry : std::filesystem::directory_iterator(root.path / "saved/Users")) {
    files += entry.path().extension() == ".usr" ? 1 : 0;
  }
  // Amy.usr from the start and the three accepted names: forty x, a.b and the one with the accent.
  // Only the last extension is looked at, so a.b.usr counts.
  EXPECT_EQ(files, 4u);
}

// Names read from files pass the check typed names do. A name no player
// could have typed (a direction override that would draw the row reversed, a
// control character, one character too many) or one a profile listed before
// has in any case is listed under its file's name; the profile whose file
// bears the name keeps it, though its file comes later. Where the file's name
// cannot be listed either, the profile is left out, its file kept and never
// overwritten. Each is told.
TEST_F(Profile_Manager_Test, Profiles_Whose_Names_Cannot_Be_Listed_Are_Listed_Under_Their_Files_Or_Left_Out) {
  struct File {
    std::string leaf;
    std::wstring name;
  };
  const std::wstring longest(CUserProfileManager::MAX_NAME_LENGTH, L'n');
  // Aaa.usr asks for Good, but Good.usr bears that name, so the first is listed as Aaa. Other.usr
  // then asks for Aaa, finds it taken and becomes Other. Eight of the nine files are listed; the
  // ninth has a control character in its stem and a direction override in its name, so neither
  // will do.
  const File written[] = {
      {"Aaa.usr", L"Good"},
      {"Ab.usr", L"GOOD"},
      {"Evil.usr", L"Ab\u202Ecd"},
      {"Good.usr", L"Good"},
      {"Long.usr", longest + L"n"},
      {"Longest.usr", longest},
      {"Tab.usr", L"a\tb"},
      {"no\x01stem.usr", L"x\u202Ey"},
      {"Other.usr", L"Aaa"},
  };
  for (const File &file : written) {
    Write_Saved_Profile(file.leaf, L"User Name \"" + file.name + L"\" End_User");
  }
  CUserProfileManager manager(Files());
  // The warnings are read from stderr here, not from the diagnostic sink. GetCapturedStderr also
  // ends the capture, so the two calls must stay paired.
  testing::internal::CaptureStderr();
  manager.load_all_profiles();
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Names(manager),
            (std::vector<std::wstring>{L"Aaa", L"Ab", L"Evil", L"Good", L"Long", longest, L"Other", L"Tab"}))
      << warnings;
  ASSERT_NE(manager.SetCurrentProfile(L"Good"), nullptr);
  // Shows which of the three files asking for Good in some case got it.
  EXPECT_EQ(manager.GetCurrentProfile()->Get_File_Name(), L"users\\Good.usr");
  // The override character is expected spelled out as an escape, so that it cannot reverse the
  // warning itself.
  EXPECT_NE(warnings.find("\"users\\Evil.usr\" names itself \"Ab\\u202Ecd\", which is no name a profile may have; "
                          "it is listed as \"Evil\""),
            std::string::npos)
      << warnings;
  EXPECT_NE(warnings.find("\"users\\Aaa.usr\" names itself \"Good\", which another profile has; it is listed as "
                          "\"Aaa\""),
            std::string::npos)
      << warnings;
  EXPECT_NE(warnings.find("\"users\\Other.usr\" names itself \"Aaa\""), std::string::npos) << warnings;
  EXPECT_NE(warnings.find("\"users\\no\\x01stem.usr\" names itself \"x\\u202Ey\", and neither"), std::string::npos)
      << warnings;
  EXPECT_EQ(manager.Kept_Unreadable_Files(), std::vector<std::wstring>{L"users\\no\x01stem.usr"});
}

// Profiles named in any language, the longest name a profile takes among
// them, are written under their names and found again by the next start.
TEST_F(Profile_Manager_Test, Profiles_Named_In_Any_Language_Load_Again_Under_Their_Names) {
  // The last name is as long as allowed and takes three bytes a character in UTF-8, so a limit
  // counted in bytes would show up here.
  const std::vector<std::wstring> names = {L"Caf\u00e9", L"\u6211\u7684\u6e38\u620f",
                                           std::wstring(CUserProfileManager::MAX_NAME_LENGTH, L'\u6e38')};
  {
    // The inner scope destroys this manager before the next is built, so the names can come back
    // only from the files.
    CUserProfileManager manager(Files());
    manager.load_all_profiles();
    for (const std::wstring &name : names) {
      ASSERT_FALSE(manager.CreateProfile(name)) << Wide_To_Utf8(name);
    }
  }
  CUserProfileManager again(Files());
  again.load_all_profiles();
  for (const std::wstring &name : names) {
    ASSERT_NE(again.SetCurrentProfile(name), nullptr) << Wide_To_Utf8(name);
  }
}

// Abe would sort first but is expected last: name order comes from loading, and creating appends.
TEST_F(Profile_Manager_Test, A_New_Profile_Is_Listed_Last_And_Leaves_The_Current_One) {
  Write_Named_Profile(L"Amy");
  Write_Named_Profile(L"Bob");
  CUserProfileManager manager(Files());
  manager.load_all_profiles();
  ASSERT_NE(manager.SetCurrentProfile(L"Bob"), nullptr);
  ASSERT_FALSE(manager.CreateProfile(L"Abe"));
  EXPECT_EQ(Names(manager), (std::vector<std::wstring>{L"Amy", L"Bob", L"Abe"}));
  EXPECT_EQ(manager.GetCurrentProfile()->Get_Name(), L"Bob");
  // Case counts when choosing.
  EXPECT_EQ(manager.SetCurrentProfile(L"amy"), nullptr);
  EXPECT_EQ(manager.GetCurrentProfile()->Get_Name(), L"Bob");
}

TEST_F(Profile_Manager_Test, Deleting_Clears_The_Current_Profile_And_Campaign_Only_When_It_Is_Current) {
  Write_Named_Profile(L"Amy");
  Write_Named_Profile(L"Bob");
  CUserProfileManager manager(Files());
  manager.load_all_profiles();
  // Set by hand, so that the checks below have a campaign to see kept or cleared.
  Campaign::Set_Current(Campaign::Load(L"Tutorial"));
  manager.SetCurrentProfile(L"Bob");

  // True because nothing was deleted: the name must match in case. The exact name on the next line
  // succeeds.
  EXPECT_TRUE(manager.DeleteProfile(L"amy"));
  EXPECT_FALSE(manager.DeleteProfile(L"Amy"));
  EXPECT_FALSE(root.Exists("saved/Users/Amy.usr"));
  ASSERT_NE(manager.GetCurrentProfile(), nullptr);
  EXPECT_NE(Campaign::Get_Current(), nullptr);

  EXPECT_FALSE(manager.DeleteProfile(L"Bob"));
  EXPECT_FALSE(root.Exists("saved/Users/Bob.usr"));
  EXPECT_EQ(manager.GetCurrentProfile(), nullptr);
  EXPECT_EQ(Campaign::Get_Current(), nullptr);
  // Deleting the last profile leaves the list empty; no default profile is made at that point.
  EXPECT_TRUE(Names(manager).empty());
}

}  // namespace

}  // namespace cuserprofilemanager_test
