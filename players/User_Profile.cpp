/*
 * Reads and writes a person's profile, and passes the person's user state between disk and server.
 * Reading goes from UTF-16 bytes through the lexer to a parser that fills the members directly;
 * saving composes the same grammar and replaces the file by way of a temporary one. The reading,
 * saving and storing methods return true on failure, while those that send the user state return
 * true on success. Send_User_Blob binds the player, and later arrivals and state files are
 * accepted just for that player.
 */
#include "players/User_Profile.h"

#include "core/File.h"
#include "core/File_Contents_View.h"
#include "core/Diagnostic_Trace.h"
#include "core/Game_file_manager.h"
#include "core/Printable_Text.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_Encoding.h"
#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "gameset/User_Blueprint.h"
#include "players/Client_Player.h"
#include "players/CUserProfileManager.h"
#include "players/Campaign.h"
#include "players/Profile_Lexer.h"
#include "players/Profile_Message_Box.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

namespace {

// The byte-order mark that starts every profile file (UTF-16LE).
constexpr uint8_t BYTE_ORDER_MARK[2] = {0xFF, 0xFE};

// Adds its own line end, so text that already ends in one is followed by a blank line: "User" with
// a line end comes out as "User" and an empty line.
void Append_Line(std::wstring &text, const std::wstring &line) {
  text += line;
  text += L"\r\n";
}

std::wstring Quoted(const std::wstring &text) { return L"\"" + text + L"\""; }

// Data1 is printed as a signed number, so 0xFFFFFFFF is written as -1, and the cast in parse_guid
// turns -1 back into the same bits. The longest result is 57 characters, well within the buffer.
std::wstring Format_Guid(const User_Profile::Guid &guid) {
  wchar_t buffer[160];
  std::swprintf(buffer, std::size(buffer), L"{%d %d %d %d %d %d %d %d %d %d %d}", static_cast<int32_t>(guid.Data1),
                guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4],
                guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return buffer;
}

// Registered once, on first use. Adding, checking and releasing the reference must all use this
// same number.
int32_t Bound_Player_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Profile Player");
  return reason;
}

void Profile_Write_Type(Network_Packet &packet, const uint8_t type) { packet.Write_Bytes(&type, 1); }

}  // namespace

// Walks the tokens of one file. The lexer ends them with the end token,
// which no grammar rule consumes: taking it is a parse error, so the parser
// never reads past the list.
class User_Profile::Token_Cursor {
 public:
  // Borrows the token list, so the lexer that holds it must outlive the cursor.
  explicit Token_Cursor(const std::vector<Profile_Lexer::Token> &tokens) : tokens(tokens) {}

  // Has no bounds check: it relies on the end token, which Next refuses to step over.
  const Profile_Lexer::Token &Peek() const { return tokens[position]; }
  const Profile_Lexer::Token &Next() {
    if (position >= tokens.size() || tokens[position].id == PROFILE_TOKEN_END) {
      throw Parse_Error();
    }
    return tokens[position++];
  }

 private:
  const std::vector<Profile_Lexer::Token> &tokens;
  size_t position = 0;
};

User_Profile::User_Profile(Game_file_manager &files) : files(files) {}

// Unbinding takes back the reference held on the player, so the player is not left pointing at a
// destroyed profile.
User_Profile::~User_Profile() { Bind_Player(nullptr); }

bool User_Profile::read_profile_file(const std::wstring &newFileName) {
  File *const file = files.Open(newFileName, false, true, false, false, false);
  if (file == nullptr) {
    return true;
  }
  const uint32_t size = file->Get_Size();
  // Files shorter than the byte-order mark count as failures. The test also keeps size - 2 below
  // from wrapping round.
  const std::unique_ptr<File_Contents_View> view = size >= 2 ? file->Create_View(size, 0) : nullptr;
  // Released before the view is tested, so none of the returns below has to do it.
  file->Release();
  if (view == nullptr) {
    return true;
  }
  // The first two bytes are the byte-order mark; an odd last byte is no character.
  std::u16string text;
  text.reserve((size - 2) / 2);
  // Joins two bytes, low byte first, into each character. With a size of 7 it reads at 2 and 4 and
  // stops at 6, leaving the odd byte out.
  for (uint32_t at = 2; at + 1 < size; at += 2) {
    text.push_back(static_cast<char16_t>(view->Get_Data()[at] | view->Get_Data()[at + 1] << 8));
  }
  Profile_Lexer lexer;
  const _LexErr error = lexer.Tokenise(text.data(), text.size());
  if (error != LEX_OK) {
    // A line feed in a string has shown its own box already.
    if (error != LEX_NEW_LINE_IN_STRING) {
      Show_Profile_Message_Box(L"LEXER_ERROR", Utf8_To_Wide(lexer.Error_Text(error)));
    }
    return true;
  }
  // Parsing writes straight into the members, so a failure leaves whatever was read before it. The
  // file name is taken over only once the whole file has parsed.
  if (Parse_Tokens(lexer)) {
    return true;
  }
  fileName = newFileName;
  return false;
}

// A list with nothing but the end token succeeds. With several user blocks, a later name or guid
// replaces the earlier one, while campaigns add up.
bool User_Profile::Parse_Tokens(const Profile_Lexer &lexer) {
  Token_Cursor cursor(lexer.Tokens());
  try {
    while (cursor.Peek().id != PROFILE_TOKEN_END) {
      if (cursor.Next().id != PROFILE_TOKEN_USER) {
        throw Parse_Error();
      }
      parse_user_block(cursor);
    }
  } catch (const Parse_Error &) {
    return true;
  }
  return false;
}

void User_Profile::parse_user_block(Token_Cursor &cursor) {
  // Entries may come in any order. A missing End_User ends the loop too, because Next throws at
  // the end token.
  for (;;) {
    switch (cursor.Next().id) {
      case PROFILE_TOKEN_NAME:
        name = Utf16_To_Wide(cursor.Next().text);
        break;
      case PROFILE_TOKEN_GUID:
        parse_guid(cursor);
        break;
      case PROFILE_TOKEN_CAMPAIGN:
        parse_campaign_block(cursor);
        break;
      case PROFILE_TOKEN_END_USER:
        return;
      default:
        throw Parse_Error();
    }
  }
}

// "{", eleven numbers, "}"; the braces are taken unchecked and the narrow
// fields keep the low bits of their numbers.
void User_Profile::parse_guid(Token_Cursor &cursor) {
  cursor.Next();
  guid.Data1 = static_cast<uint32_t>(cursor.Next().value);
  guid.Data2 = static_cast<uint16_t>(cursor.Next().value);
  guid.Data3 = static_cast<uint16_t>(cursor.Next().value);
  for (uint8_t &byte : guid.Data4) {
    // For example, 300 is kept as 44.
    byte = static_cast<uint8_t>(cursor.Next().value);
  }
  cursor.Next();
}

void User_Profile::parse_campaign_block(Token_Cursor &cursor) {
  // Joins the list at Campaign_End, so a parse error partway frees the entry and leaves no
  // half-read campaign behind.
  auto entry = std::make_unique<Campaign_Entry>();
  // Searching the list for every level read would make a long list cost
  // the square of its length.
  std::unordered_set<std::wstring> listed;
  for (;;) {
    switch (cursor.Next().id) {
      case PROFILE_TOKEN_NAME:
        entry->name = Utf16_To_Wide(cursor.Next().text);
        break;
      case PROFILE_TOKEN_UNLOCKED_LEVELS:
        // The pointers stay valid because the token list does not change while it is parsed. An
        // unclosed list runs into the end token and throws.
        for (const Profile_Lexer::Token *level = &cursor.Next(); level->id != PROFILE_TOKEN_UNLOCKED_LEVELS_END;
             level = &cursor.Next()) {
          if (level->id != PROFILE_TOKEN_STRING) {
            throw Parse_Error();
          }
          std::wstring levelFile = Utf16_To_Wide(level->text);
          // The insert fails for a level already seen, so the first mention keeps its place in the
          // list. The set stores a copy, which leaves the string free to be moved.
          if (listed.insert(levelFile).second) {
            entry->levels.push_back(std::move(levelFile));
          }
        }
        break;
      case PROFILE_TOKEN_CAMPAIGN_END:
        campaigns.push_back(std::move(entry));
        return;
      default:
        throw Parse_Error();
    }
  }
}

// Must stay in step with the parser: each keyword written here, with its closing word, is one that
// the parse methods expect.
std::string User_Profile::Compose_File_Bytes() const {
  std::wstring text;
  Append_Line(text, L"User\r\n");
  Append_Line(text, L"\tName " + Quoted(name) + L"\r\n");
  Append_Line(text, L"\tGuid " + Format_Guid(guid) + L"\r\n");
  for (const std::unique_ptr<Campaign_Entry> &campaign : campaigns) {
    Append_Line(text, L"\tCampaign\r\n");
    Append_Line(text, L"\t\tName " + Quoted(campaign->name) + L"\r\n");
    Append_Line(text, L"\t\tUnlocked_Levels\r\n");
    for (const std::wstring &level : campaign->levels) {
      Append_Line(text, L"\t\t\t" + Quoted(level));
    }
    Append_Line(text, L"\r\n\t\tUnlocked_Levels_End\r\n");
    Append_Line(text, L"\tCampaign_End\r\n");
  }
  Append_Line(text, L"End_User");
  return std::string(reinterpret_cast<const char *>(BYTE_ORDER_MARK), 2) + Wide_To_Utf16le_Bytes(text);
}

bool User_Profile::save_profile_file() {
  // A profile without a file gets one from its name, so "Player1" gives users\Player1.usr. The
  // path is kept, and later saves go there even if the name changes.
  if (fileName.empty()) {
    if (name.empty()) {
      Show_Profile_Message_Box_Keys("PROFILE_WINDOW", "PROFILE_CANNOT_CREATE_FILENAME");
      return true;
    }
    fileName = L"users\\" + name + L".usr";
  }
  const std::string bytes = Compose_File_Bytes();
  // Written in full before the old file is touched, so a failure here leaves the saved profile as
  // it was.
  if (Write_Temporary_File(TEMPORARY_FILE, {reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()})) {
    Show_Profile_Message_Box_Keys("PROFILE_WINDOW", "PROFILE_CANNOT_CREATE_TEMP_FILE");
    return true;
  }
  if (Replace_File_With_Temporary(TEMPORARY_FILE, fileName)) {
    Show_Profile_Message_Box_Keys("PROFILE_WINDOW", "PROFILE_CANNOT_SAVE_PROFILE");
    return true;
  }
  return false;
}

bool User_Profile::Write_Temporary_File(const wchar_t *const temporaryName, const std::span<const uint8_t> bytes) {
  File *const file = files.Open(temporaryName, false, false, true, true, false);
  if (file == nullptr) {
    return true;
  }
  const bool written = file->Write(bytes.data(), static_cast<uint32_t>(bytes.size()), 0);
  file->Release();
  // Turned round, since the file reports success as true and this method reports failure as true.
  return !written;
}

// The file layer never renames over an existing file, so the old file goes
// first; the complete new bytes are already safe in the temporary file.
bool User_Profile::Replace_File_With_Temporary(const wchar_t *const temporaryName, const std::wstring &finalName) {
  // A negative result alone counts as failure; any other goes on to the rename.
  if (files.Delete_Saved_File(finalName) < 0) {
    return true;
  }
  return !files.Rename_Saved_File(temporaryName, finalName);
}

bool User_Profile::Unlock_Level(const std::wstring &levelFile) {
  const Campaign *const current = Campaign::Get_Current();
  // With no campaign running there is nothing to record, and false here means no failure.
  if (current == nullptr) {
    return false;
  }
  Campaign_Entry *entry = nullptr;
  for (const std::unique_ptr<Campaign_Entry> &campaign : campaigns) {
    if (campaign->name == current->Get_Name()) {
      entry = campaign.get();
      break;
    }
  }
  if (entry == nullptr) {
    campaigns.push_back(std::make_unique<Campaign_Entry>());
    // Points at the entry on the heap, not at the list's slot, so growth of the list would not
    // move it.
    entry = campaigns.back().get();
    entry->name = current->Get_Name();
  }
  if (std::find(entry->levels.begin(), entry->levels.end(), levelFile) == entry->levels.end()) {
    entry->levels.push_back(levelFile);
  }
  // Saves even when the level was already listed.
  return save_profile_file();
}

const User_Profile::Campaign_Entry *User_Profile::Find_Campaign(const std::wstring &campaignName) const {
  for (const std::unique_ptr<Campaign_Entry> &campaign : campaigns) {
    if (campaign->name == campaignName) {
      return campaign.get();
    }
  }
  return nullptr;
}

void User_Profile::Bind_Player(Client_Player *const player) {
  // Binding the same player again must not add a second reference, as a single one is released
  // later.
  if (player == boundPlayer) {
    return;
  }
  if (boundPlayer != nullptr) {
    boundPlayer->Release_Back_Reference(this, Bound_Player_Reason(), __LINE__, __FILE__);
  }
  boundPlayer = player;
  // The conversion to the target type is made while the player is whole; Release_Safe_Reference
  // then compares plain pointers.
  boundTarget = player;
  if (boundPlayer != nullptr) {
    boundPlayer->Add_Back_Reference(this, Bound_Player_Reason(), __LINE__, __FILE__);
  }
}

bool User_Profile::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  // The player is already partly destroyed: only the target taken at
  // binding is compared, never a cast of the player.
  if (reason != Bound_Player_Reason() || boundTarget == nullptr || boundTarget != target) {
    return Report_Unknown_Safe_Reference(reason);
  }
  // Both pointers are cleared before the reference is given back, so the profile no longer names
  // the player during that call.
  boundPlayer = nullptr;
  boundTarget = nullptr;
  target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
  return true;
}

bool User_Profile::Compose_User_Blob(Network_Packet &packet) const {
  // A name read from a profile file was never checked as a file stem; such
  // a profile keeps no user state and starts from the blueprint.
  File *const file = CUserProfileManager::Is_Acceptable_Name(name)
                         ? files.Open(User_State_File_Name(), false, true, false, false, false)
                         : nullptr;
  // Reached when the name is no acceptable file stem or the state file does not open. The server
  // is then sent a blueprint id instead of a file.
  if (file == nullptr) {
    const User_Blueprint *const blueprint = User_Blueprint::Registry.Find_By_Name(DEFAULT_USER_BLUEPRINT);
    if (blueprint == nullptr) {
      Diagnostic_Trace("No user blueprint \"%s\": the player starts without a user\n", DEFAULT_USER_BLUEPRINT);
      return false;
    }
    Profile_Write_Type(packet, MESSAGE_NEW_USER);
    packet.Write_Int32(blueprint->Get_Id());
    return !packet.Has_Error();
  }
  const uint32_t size = file->Get_Size();
  // The view is also null for an empty file, which is why the test below looks at the size as
  // well.
  const std::unique_ptr<File_Contents_View> view =
      size > 0 && size <= MAX_USER_STATE_BYTES ? file->Create_View(size, 0) : nullptr;
  file->Release();
  // An empty file is sent as it is: the server makes no user of it, as of
  // any other broken file, and the profile's file stays for the player to see.
  if (size > MAX_USER_STATE_BYTES || (size > 0 && view == nullptr)) {
    Diagnostic_Trace("User state file of %u bytes cannot be sent\n", size);
    return false;
  }
  Profile_Write_Type(packet, MESSAGE_USER_STATE_FILE);
  // The length goes ahead of the bytes, so an empty file is sent as a type byte and a zero.
  packet.Write_Int32(static_cast<int32_t>(size));
  if (size > 0) {
    packet.Write_Bytes(view->Get_Data(), size);
  }
  return !packet.Has_Error();
}

bool User_Profile::Send_User_Blob(Client_Player *const player) {
  // Bound before the other checks, so the player is accepted by User_Arrived and store_user_blob
  // even when nothing could be sent. A null player unbinds the old one.
  Bind_Player(player);
  Client *const client = Client::Instance();
  if (player == nullptr || client == nullptr) {
    return false;
  }
  // Room for the type byte, the four-byte length and the largest state file that Compose_User_Blob
  // lets through.
  Network_Packet packet(1 + 4 + MAX_USER_STATE_BYTES);
  if (!Compose_User_Blob(packet)) {
    return false;
  }
  client->Queue_Message(player->Network_Id(), packet);
  return true;
}

void User_Profile::User_Arrived(Client_Side_Object *const player) {
  Client *const client = Client::Instance();
  if (player == nullptr || player != boundPlayer || client == nullptr) {
    return;
  }
  // Five of the eight bytes are used: one for the type and four for the id.
  Network_Packet packet(8);
  Profile_Write_Type(packet, MESSAGE_USER_ARRIVED);
  packet.Write_Int32(player->Network_Id());
  client->Queue_Own_Message(packet);
}

bool User_Profile::store_user_blob(const Client_Player *const player, const std::span<const uint8_t> bytes) {
  // Another player's state is none of this profile's business and is not reported as a failure.
  if (player == nullptr || player != boundPlayer) {
    return false;
  }
  // A name read from a profile file may be no safe file stem.
  if (!CUserProfileManager::Is_Acceptable_Name(name) || bytes.size() > MAX_USER_STATE_BYTES) {
    Diagnostic_Trace("User state of %zu bytes not stored\n", bytes.size());
    return true;
  }
  // The replacement is tried only after the temporary file was written, so a failed write keeps
  // the earlier state file.
  if (Write_Temporary_File(USER_STATE_TEMPORARY_FILE, bytes) ||
      Replace_File_With_Temporary(USER_STATE_TEMPORARY_FILE, User_State_File_Name())) {
    Diagnostic_Trace("User state file of profile \"%s\" could not be replaced\n", Printable_Utf8(name).c_str());
    return true;
  }
  return false;
}
