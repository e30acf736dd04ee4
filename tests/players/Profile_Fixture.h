#pragma once

#include "core/CStringTable.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "players/CUserProfileManager.h"
#include "players/Campaign.h"
#include "players/Profile_Message_Box.h"
#include "tests/Test_Paths.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// A fresh game root, mounted as the process's file manager, with the
// language texts the profiles name and, unless a test removes it, the
// game's tutorial campaign in the data. Boxes are recorded instead of shown.
class Profile_Fixture : public testing::Test {
 protected:
  void SetUp() override {
    Delete_Game_File_Manager();
    // The campaign file the game ships.
    std::ifstream shipped(std::string(QV_SOURCE_DIR) + "/data/Campaigns/Tutorial.cam", std::ios::binary);
    root.Write("data.pmp/Campaigns/Tutorial.cam",
               std::string(std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()));
    root.Write("data.pmp/Languages/Language.TXT",
               "\xFF\xFE" + Wide_To_Utf16le_Bytes(L"PROFILE_DEFAULT_PLAYER \"Player\"\r\n"
                                                  L"CAMPAIGN_TUTORIAL_SYNOPSIS \"Four short levels\"\r\n"));
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
    // The table is the process's; loading it again only sets the same texts.
    ASSERT_EQ(Global_String_Table().Load("Languages\\Language"), CStringTable::LOAD_DONE);
    Boxes().clear();
    Set_Profile_Message_Box(Record_Box);
  }

  void TearDown() override {
    Set_Profile_Message_Box(nullptr);
    Campaign::Set_Current(nullptr);
    // The process's profile manager, made by whatever asked for it, borrows
    // the file manager going now.
    CUserProfileManager::ReleaseInstance();
    Delete_Game_File_Manager();
  }

  Game_file_manager &Files() { return *Game_file_manager::Get(); }

  // The profile file in the saved area as UTF-16LE bytes with the mark.
  void Write_Saved_Profile(const std::string &leaf, const std::wstring &text) {
    root.Write("saved/Users/" + leaf, "\xFF\xFE" + Wide_To_Utf16le_Bytes(text));
  }

  static std::vector<std::pair<std::wstring, std::wstring>> &Boxes() {
    static std::vector<std::pair<std::wstring, std::wstring>> boxes;
    return boxes;
  }
  static void Record_Box(const std::wstring &title, const std::wstring &text) { Boxes().emplace_back(title, text); }

  Temp_Directory root;
};
