#pragma once

#include "core/Safe_Referencer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Client_Player;
class Client_Side_Object;
class Game_file_manager;
class Network_Packet;
class Profile_Lexer;

// One person who plays on this machine: a display name, the GUID that names
// the person in network games, and per campaign the level files unlocked so
// far. Kept as the UTF-16 text file "users\\<name>.usr" in the saved area.
// During a game it is bound to the local player and carries the person's
// user object between games as the user state file "Users\\<name>.igu",
// whose bytes only the server reads.
class User_Profile : public Safe_Referencer {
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
  // The same for the user state file. Its extension is no profile's, so no
  // profile name can make it.
  static constexpr const wchar_t *USER_STATE_TEMPORARY_FILE = L"Users\\Temp_User_State.txt";

  // The local player's requests at a game start: the user state file's
  // bytes, or a new user from a blueprint when the profile has no file.
  static constexpr uint8_t MESSAGE_USER_STATE_FILE = 119;
  static constexpr uint8_t MESSAGE_NEW_USER = 120;
  // To the server: the local player's user object has reached this client.
  static constexpr uint8_t MESSAGE_USER_ARRIVED = 133;
  // The server takes no user state larger than this, so none is sent or stored.
  static constexpr uint32_t MAX_USER_STATE_BYTES = 64 * 1024;
  // The user blueprint a profile without a user state file starts from.
  static constexpr const char *DEFAULT_USER_BLUEPRINT = "Default";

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

  // Binds the profile to the local player and queues the player's user at
  // the client: message 119 with the user state file, or 120 with the
  // "Default" user blueprint's id when the profile has no file. False, with
  // nothing queued, when neither can be formed (reported to the trace).
  bool Send_User_Blob(Client_Player *player);
  // The message Send_User_Blob queues; false when there is none to send: a
  // file that cannot be read or is larger than the server takes, or no
  // "Default" user blueprint.
  bool Compose_User_Blob(Network_Packet &packet) const;
  // The local player adopted its user object: tells the server (133) when
  // the player is the bound one.
  void User_Arrived(Client_Side_Object *player);
  // The server's copy of the bound player's user object replaces the user
  // state file, through a temporary file so that a failed write keeps the
  // old one. Bytes for another player change nothing (false). True when
  // the file could not be replaced, which the trace reports.
  bool store_user_blob(const Client_Player *player, std::span<const uint8_t> bytes);
  // The bound player went away.
  bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) override;

  Client_Player *Bound_Player() const { return boundPlayer; }
  // Binds to the player (null: unbinds), releasing the one bound before.
  void Bind_Player(Client_Player *player);
  std::wstring User_State_File_Name() const { return L"Users\\" + name + L".igu"; }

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
  // Both true on failure.
  bool Write_Temporary_File(const wchar_t *temporaryName, std::span<const uint8_t> bytes);
  bool Replace_File_With_Temporary(const wchar_t *temporaryName, const std::wstring &finalName);

  Game_file_manager &files;
  Guid guid;
  std::wstring name;
  std::wstring fileName;
  std::vector<std::unique_ptr<Campaign_Entry>> campaigns;
  Client_Player *boundPlayer = nullptr;
  Safe_Reference_Target *boundTarget = nullptr;
};
