#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Game_file_manager;
class Profile_Lexer;

// One person who plays on this machine: a display name, the GUID that names
// the person in network games, and per campaign the level files unlocked so
// far. Kept as the UTF-16 text file "users\\<name>.usr" in the saved area.
class User_Profile {
 public:
  struct Guid {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    std::array<uint8_t, 8> Data4{};

    bool operator==(const Guid &) const = default;
  };

  struct Campaign_Entry {
    // Compared case-sensitively.
    std::wstring name;
    // Each at most once, in the order they were unlocked.
    std::vector<std::wstring> levels;
  };

  // The file the temporary copy is written to before it replaces the profile.
  static constexpr const wchar_t *TEMPORARY_FILE = L"Users\\Temp_Profile_Save.txt";

  // files: the saved area the profile is read from and written to; it must
  // outlive the profile.
  explicit User_Profile(Game_file_manager &files);
  virtual ~User_Profile();
  User_Profile(const User_Profile &) = delete;
  User_Profile &operator=(const User_Profile &) = delete;

  // Reads the saved-area file; true on failure (the file cannot be opened,
  // its text cannot be lexed, which a box reports, or does not parse). On
  // success the file name becomes fileName.
  bool read_profile_file(const std::wstring &fileName);
  // Writes the profile; true on failure, which a box has reported. A profile
  // without a file name gets "users\\" + name + ".usr".
  bool save_profile_file();
  bool Save() { return save_profile_file(); }

  // Files the level under the current campaign and saves the profile. With
  // no current campaign nothing happens (false). True when the save failed.
  bool Unlock_Level(const std::wstring &levelFile);
  // The first entry of that exact name, or null.
  const Campaign_Entry *Find_Campaign(const std::wstring &campaignName) const;

  // The whole file as it is written: FF FE and the UTF-16LE text.
  std::string Compose_File_Bytes() const;

  const std::wstring &Get_Name() const { return name; }
  void Set_Name(const std::wstring &newName) { name = newName; }
  const Guid &Get_Guid() const { return guid; }
  void Set_Guid(const Guid &newGuid) { guid = newGuid; }
  const std::wstring &Get_File_Name() const { return fileName; }
  const std::vector<std::unique_ptr<Campaign_Entry>> &Get_Campaigns() const { return campaigns; }

 private:
  class Parse_Error {};
  class Token_Cursor;

  bool Parse_Tokens(const Profile_Lexer &lexer);
  void parse_user_block(Token_Cursor &cursor);
  void parse_guid(Token_Cursor &cursor);
  void parse_campaign_block(Token_Cursor &cursor);
  bool Write_Temporary_File(const std::string &bytes);
  bool Replace_File_With_Temporary();

  Game_file_manager &files;
  Guid guid;
  std::wstring name;
  std::wstring fileName;
  std::vector<std::unique_ptr<Campaign_Entry>> campaigns;
};
