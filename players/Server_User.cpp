/*
 * Carries a person's items between games as a small text file and, during a game, as a world
 * object whose clients may send item requests. Write_State_File and Read_State_File mirror each
 * other: both start from the player's keyword table, add the user's and the item bearer's, and
 * frame the item lines between the same two keywords. Blueprints pass through one filter, in the
 * constructor as well as in Set_Blueprint.
 */
#include "players/Server_User.h"

#include "clientserver/Network_Packet.h"
#include "core/File_in_memory.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/User_Blueprint.h"
#include "players/Server_Player.h"

namespace {

// Gives null for a blueprint of another kind. The constructor needs it twice, because
// Server_Manifestation is a virtual base that this class initialises itself.
Manifestor_Blueprint *Only_Server_User_Blueprint(Manifestor_Blueprint *const blueprint) {
  return dynamic_cast<User_Blueprint *>(blueprint) != nullptr ? blueprint : nullptr;
}

}  // namespace

Server_User::Server_User(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId),
      Server_Manifestation(networkId, Only_Server_User_Blueprint(blueprint)),
      Server_Item_Bearer(networkId, Only_Server_User_Blueprint(blueprint)) {}

const Keyword_Table &Server_User::Keywords() {
  static const Keyword_Table table = {
      {KEYWORD_TEST_TAG, "TEST_TAG"},
  };
  return table;
}

bool Server_User::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_USER_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}

void Server_User::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  if (Only_Server_User_Blueprint(newBlueprint) == nullptr) {
    return;
  }
  Store_Item_Blueprint(newBlueprint);
  Server_Manifestation::Set_Blueprint(newBlueprint);
}

void Server_User::Write_Creation_State(Network_Packet &packet) {
  Write_Item_Piece(packet);
  Server_Side_Object::Write_Creation_State(packet);
}

bool Server_User::Handle_Client_Message(Network_Packet &packet, Server_Side_Object *const sender) {
  uint8_t code = 0;
  packet.Read_Bytes(&code, 1);
  if (packet.Has_Error()) {
    return false;
  }
  if (code == REQUEST_ITEM_LIST || code == REQUEST_SET_ITEMS || code == REQUEST_SET_ITEM) {
    return Server_Item_Bearer::Handle_Message(code, packet, sender);
  }
  // Other requests are counted as refused, and their bodies are still read past.
  Count_Refusal();
  return Skip_Request_Body(code, packet);
}

bool Server_User::Write_Block(Text_File_Writer &writer) {
  Write_Item_Lines(writer);
  return writer.OK;
}

bool Server_User::Read_Keyword(Text_File_Parser &parser) { return Read_Item_Keyword(parser); }

std::vector<uint8_t> Server_User::Write_State_File() {
  auto *const file = new File_in_memory(L"user state", {});
  // This reference keeps the file alive after the writer has gone, until its bytes are copied out.
  file->Add_Reference();
  std::vector<uint8_t> bytes;
  {
    Text_File_Writer writer(file, &Server_Player::Keywords());
    writer.Add_Keyword_Table(&Keywords());
    Server_Item_Bearer::Add_Keyword_Table(writer);
    writer.Write_Keyword_Quoted(Server_Player::KEYWORD_USER, Blueprint_Name(), BLANK_LINE_END);
    writer.Indent();
    Write_Block(writer);
    writer.Unindent();
    writer.Write_Newline();
    writer.Write_Keyword(Server_Player::KEYWORD_END_USER, LINE_END);
  }
  bytes = file->Bytes();
  file->Release();
  return bytes;
}

Server_User *Server_User::Read_State_File(const std::span<const uint8_t> bytes, const int32_t networkId) {
  Text_File_Parser parser(new File_in_memory(L"user state", std::vector<uint8_t>(bytes.begin(), bytes.end())),
                          &Server_Player::Keywords());
  parser.Add_Keyword_Table(&Keywords());
  Server_Item_Bearer::Add_Keyword_Table(parser);
  // Tested before the user is made, so the early return has nothing to delete.
  if (!parser.Next_Keyword() || parser.Get_Keyword() != Server_Player::KEYWORD_USER) {
    return nullptr;
  }
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  auto *const user = new Server_User(networkId, User_Blueprint::Registry.Find_By_Name(name));
  // The end keyword is set before Read_Block runs, so the block is bounded by END_USER.
  parser.Begin_Block(Server_Player::KEYWORD_END_USER);
  user->Read_Block(parser);
  return user;
}

void Server_User::Take_Pending_Chosen_Celestial() {
  Server_Player::Chosen_Celestial_Override &pending = Server_Player::Pending_Chosen_Celestial;
  if (!pending.pending) {
    return;
  }
  // Cleared before the item is looked up: a game set without the item drops the value, and a later
  // user does not receive it.
  pending.pending = false;
  const int16_t item = Item_Declaration_Registry::Find_Item_Index("Chosen Celestial");
  // An index at or beyond the count means that no item has this name.
  if (item < Item_Declaration_Registry::Count()) {
    Set_Item(item, pending.value);
  }
}
