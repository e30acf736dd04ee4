/*
 * Tests how profiles are written to disk, read back and changed by unlocking levels. Files are
 * UTF-16 text behind a byte order mark; some tests compare them byte for byte, others place
 * handmade ones in the Users folder and read them through the profile. Reading, saving and
 * unlocking return true on failure, so the checks expect false when all went well. Boxes holds the
 * messages shown to the user, which tells reported failures from silent ones.
 */
#include "players/User_Profile.h"

#include "tests/players/Profile_Fixture.h"

#include <memory>

namespace user_profile_test {

namespace {

// The file the writer must produce for "Ann" with a GUID whose Data1 has
// its top bit set, after the four tutorial levels; written out by hand.
const wchar_t *const ANN_FILE_TEXT =
    L"User\r\n\r\n"
    L"\tName \"Ann\"\r\n\r\n"
    L"\tGuid {-2147483647 65535 7 0 1 2 3 4 5 254 255}\r\n\r\n"
    L"\tCampaign\r\n\r\n"
    L"\t\tName \"Tutorial\"\r\n\r\n"
    L"\t\tUnlocked_Levels\r\n\r\n"
    L"\t\t\t\"Basic Economy.lvl\"\r\n"
    L"\t\t\t\"Advanced Economy.lvl\"\r\n"
    L"\t\t\t\"Basic Military.lvl\"\r\n"
    L"\t\t\t\"Advanced Military.lvl\"\r\n"
    L"\r\n\t\tUnlocked_Levels_End\r\n\r\n"
    L"\tCampaign_End\r\n\r\n"
    L"End_User\r\n";

// Data1 is written as a signed number: 0x80000001 is 2147483649, and less 4294967296 that gives
// -2147483647. The 65535, 254 and 255 show that the smaller parts are written unsigned.
const User_Profile::Guid ANN_GUID{0x80000001u, 65535, 7, {0, 1, 2, 3, 4, 5, 254, 255}};

// In the order of the expected text, since levels are saved in the order they were unlocked.
const wchar_t *const TUTORIAL_LEVELS[] = {L"Basic Economy.lvl", L"Advanced Economy.lvl", L"Basic Military.lvl",
                                          L"Advanced Military.lvl"};

std::wstring Without_Carriage_Returns(std::wstring text) {
  std::erase(text, L'\r');
  return text;
}

class User_Profile_Test : public Profile_Fixture {
 protected:
  // Turns the true that means failure into null, so a test has one thing to check.
  std::unique_ptr<User_Profile> Read(const std::wstring &leaf) {
    auto profile = std::make_unique<User_Profile>(Files());
    if (profile->read_profile_file(L"users\\" + leaf)) {
      return nullptr;
    }
    return profile;
  }
};

TEST_F(User_Profile_Test, Unlocking_The_Tutorial_Writes_The_File_Byte_For_Byte_And_Reads_It_Back) {
  // Unlock_Level takes no campaign and uses the current one, so it has to be set before the first
  // unlock.
  Campaign::Set_Current(Campaign::Load(L"Tutorial"));
  User_Profile profile(Files());
  profile.Set_Name(L"Ann");
  profile.Set_Guid(ANN_GUID);
  for (const wchar_t *const level : TUTORIAL_LEVELS) {
    ASSERT_FALSE(profile.Unlock_Level(level));
  }
  // Already there: the file is written again and nothing is added.
  ASSERT_FALSE(profile.Unlock_Level(L"Basic Military.lvl"));

  EXPECT_EQ(profile.Get_File_Name(), L"users\\Ann.usr");
  // FF FE is the little-endian byte order mark, put in front of the text by hand.
  EXPECT_EQ(root.Read("saved/Users/Ann.usr"), "\xFF\xFE" + Wide_To_Utf16le_Bytes(ANN_FILE_TEXT));
  EXPECT_FALSE(root.Exists("saved/Users/Temp_Profile_Save.txt"));
  EXPECT_TRUE(Boxes().empty());

  const std::unique_ptr<User_Profile> read = Read(L"Ann.usr");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Get_Name(), L"Ann");
  EXPECT_EQ(read->Get_Guid(), ANN_GUID);
  EXPECT_EQ(read->Get_File_Name(), L"users\\Ann.usr");
  ASSERT_NE(read->Find_Campaign(L"Tutorial"), nullptr);
  EXPECT_EQ(read->Find_Campaign(L"Tutorial")->levels,
            std::vector<std::wstring>(std::begin(TUTORIAL_LEVELS), std::end(TUTORIAL_LEVELS)));
  // Campaign names are compared with their case.
  EXPECT_EQ(read->Find_Campaign(L"tutorial"), nullptr);
}

TEST_F(User_Profile_Test, Line_Feed_Ends_Read_Like_Carriage_Return_Line_Feed_Ends) {
  Write_Saved_Profile("Crlf.usr", ANN_FILE_TEXT);
  Write_Saved_Profile("Lf.usr", Without_Carriage_Returns(ANN_FILE_TEXT));
  const std::unique_ptr<User_Profile> crlf = Read(L"Crlf.usr");
  const std::unique_ptr<User_Profile> lf = Read(L"Lf.usr");
  ASSERT_NE(crlf, nullptr);
  ASSERT_NE(lf, nullptr);
  EXPECT_EQ(lf->Get_Name(), crlf->Get_Name());
  EXPECT_EQ(lf->Get_Guid(), crlf->Get_Guid());
  // Composing both again gives the same bytes, so the kind of line end read does not survive into
  // the next save.
  EXPECT_EQ(lf->Compose_File_Bytes(), crlf->Compose_File_Bytes());
}

TEST_F(User_Profile_Test, Two_Campaign_Blocks_Of_One_Name_Stay_Two_And_The_First_Takes_Unlocks) {
  Write_Saved_Profile("Two.usr",
                      L"User Name \"Bo\"\n"
                      L"Campaign Name \"Tutorial\" Unlocked_Levels \"A.lvl\" \"A.lvl\" Unlocked_Levels_End Campaign_End\n"
                      L"Campaign Name \"Tutorial\" Unlocked_Levels \"B.lvl\" Unlocked_Levels_End Campaign_End\n"
                      L"End_User\n");
  const std::unique_ptr<User_Profile> profile = Read(L"Two.usr");
  ASSERT_NE(profile, nullptr);
  ASSERT_EQ(profile->Get_Campaigns().size(), 2u);
  EXPECT_EQ(profile->Find_Campaign(L"Tutorial"), profile->Get_Campaigns()[0].get());
  // The file lists A.lvl twice in this block, but it is kept once.
  EXPECT_EQ(profile->Get_Campaigns()[0]->levels, std::vector<std::wstring>{L"A.lvl"});

  Campaign::Set_Current(Campaign::Load(L"Tutorial"));
  ASSERT_FALSE(profile->Unlock_Level(L"C.lvl"));
  // The new level joins the first block of that name; the second keeps only what the file gave it.
  EXPECT_EQ(profile->Get_Campaigns()[0]->levels, (std::vector<std::wstring>{L"A.lvl", L"C.lvl"}));
  EXPECT_EQ(profile->Get_Campaigns()[1]->levels, std::vector<std::wstring>{L"B.lvl"});
}

// Each case must fail to load. A box is expected where the text cannot be split into words, such
// as an unclosed string or an unknown character, but not where valid words stand in the wrong
// place. A line feed inside a string fails without a box too.
TEST_F(User_Profile_Test, Malformed_Files_Fail_To_Load_And_Only_Lexer_Errors_Show_A_Box) {
  struct Case {
    const char *what;
    std::string bytes;
    bool lexerBox;
  };
  // Adds the byte order mark, so these cases fail for their text and not for a missing mark. The
  // one-byte case goes without it, being too short to hold one.
  const auto utf16 = [](const std::wstring &text) { return "\xFF\xFE" + Wide_To_Utf16le_Bytes(text); };
  const Case cases[] = {
      {"one byte", "\xFF", false},
      {"line feed inside a string", utf16(L"User Name \"A\nB\" End_User"), false},
      {"unclosed string", utf16(L"User Name \"Ann"), true},
      {"unknown symbol", utf16(L"User @ End_User"), true},
      {"unknown character", utf16(L"User \u00e9 End_User"), true},
      {"top-level word other than User", utf16(L"Name \"Ann\""), false},
      {"no End_User", utf16(L"User Name \"Ann\""), false},
      {"Name with no value", utf16(L"User Name"), false},
      {"Guid cut short", utf16(L"User Guid { 1 2 3 }"), false},
      {"level list directly in the user", utf16(L"User Unlocked_Levels Unlocked_Levels_End End_User"), false},
      {"number in the level list",
       utf16(L"User Campaign Unlocked_Levels 5 Unlocked_Levels_End Campaign_End End_User"), false},
      {"campaign without its end", utf16(L"User Campaign Name \"T\" End_User"), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The boxes outlast a case, so they are emptied to count only those of this one.
    Boxes().clear();
    root.Write("saved/Users/Bad.usr", c.bytes);
    User_Profile profile(Files());
    EXPECT_TRUE(profile.read_profile_file(L"users\\Bad.usr"));
    // A failed read must not leave the profile tied to the bad file's name.
    EXPECT_TRUE(profile.Get_File_Name().empty());
    ASSERT_EQ(Boxes().size(), c.lexerBox ? 1u : 0u);
    if (c.lexerBox) {
      EXPECT_EQ(Boxes()[0].first, L"LEXER_ERROR");
    }
  }
  // A file that does not exist fails as well, rather than giving an empty profile.
  EXPECT_EQ(Read(L"Missing.usr"), nullptr);
}

TEST_F(User_Profile_Test, Only_The_Byte_Order_Mark_Is_A_Profile_Without_Anything) {
  Write_Saved_Profile("Empty.usr", L"");
  const std::unique_ptr<User_Profile> profile = Read(L"Empty.usr");
  // No text at all is accepted, unlike a text that starts a user and does not end it.
  ASSERT_NE(profile, nullptr);
  EXPECT_TRUE(profile->Get_Name().empty());
}

TEST_F(User_Profile_Test, Unlocking_Without_A_Current_Campaign_Changes_And_Writes_Nothing) {
  User_Profile profile(Files());
  profile.Set_Name(L"Cy");
  // False although nothing was unlocked: having no current campaign is not treated as an error.
  EXPECT_FALSE(profile.Unlock_Level(L"Basic Economy.lvl"));
  EXPECT_TRUE(profile.Get_Campaigns().empty());
  EXPECT_FALSE(root.Exists("saved/Users/Cy.usr"));
}

TEST_F(User_Profile_Test, Save_Failures_Are_Reported_And_Leave_The_Profile_In_Memory) {
  User_Profile unnamed(Files());
  // Without a name there is no file name to save under, so this fails before a file is touched.
  EXPECT_TRUE(unnamed.Save());
  ASSERT_EQ(Boxes().size(), 1u);
  // The text carries the key of the message, which shows which step failed: here the file name,
  // below the temporary file.
  EXPECT_EQ(Boxes()[0].second, L"Missing: PROFILE_CANNOT_CREATE_FILENAME");

  // A folder where the temporary file goes cannot be opened as a file.
  Boxes().clear();
  root.Write("saved/Users/Temp_Profile_Save.txt/keep", "");
  User_Profile blocked(Files());
  blocked.Set_Name(L"Di");
  EXPECT_TRUE(blocked.Save());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].second, L"Missing: PROFILE_CANNOT_CREATE_TEMP_FILE");
  // The profile's own file is not created when the temporary one cannot be written.
  EXPECT_FALSE(root.Exists("saved/Users/Di.usr"));
}

TEST_F(User_Profile_Test, A_Profile_File_That_Cannot_Be_Replaced_Is_Reported) {
  // A non-empty folder in the profile's place can be neither deleted nor renamed over.
  root.Write("saved/Users/Ed.usr/keep", "");
  User_Profile profile(Files());
  profile.Set_Name(L"Ed");
  // Here the temporary file is written normally, and only the last step, putting it in the
  // profile's place, fails.
  EXPECT_TRUE(profile.Save());
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].second, L"Missing: PROFILE_CANNOT_SAVE_PROFILE");
  // What was written stays in the temporary file.
  EXPECT_EQ(root.Read("saved/Users/Temp_Profile_Save.txt"), profile.Compose_File_Bytes());
}

}  // namespace

}  // namespace user_profile_test
