#pragma once

#include "objects/Server_Item_Bearer.h"

#include <cstdint>
#include <span>
#include <vector>

class Keyword_Table;

// What a person keeps from level to level: a world object with items only,
// owned by the person's player. Between games it lives in the profile's
// user state file: "USER" and the user blueprint's name, the ITEM lines,
// "END_USER".
class Server_User : public Server_Item_Bearer {
 public:
  static constexpr int32_t SERVER_USER_ID = 2026;
  static constexpr int32_t KEYWORD_TEST_TAG = 394785;

  // A blueprint that is not a user blueprint is not taken.
  Server_User(int32_t networkId, Manifestor_Blueprint *blueprint);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  void Set_Blueprint(Manifestor_Blueprint *newBlueprint) override;
  // The item map, then the base object's part.
  void Write_Creation_State(Network_Packet &packet) override;
  // Only the item bearer's requests: a client may not remove, kill or
  // regroup a user.
  bool Handle_Client_Message(Network_Packet &packet, Server_Side_Object *sender) override;
  // ITEM lines only.
  bool Write_Block(Text_File_Writer &writer) override;
  // ITEM lines only: the file comes from a client, and the other base lines
  // would name objects and reactions of the game.
  bool Read_Keyword(Text_File_Parser &parser) override;

  // The user as a user state file.
  std::vector<uint8_t> Write_State_File();
  // A user made from a user state file with the network id; null when the
  // bytes do not begin with a USER line. A blueprint name the game set
  // does not know gives a user without a blueprint, whose items are still
  // read.
  static Server_User *Read_State_File(std::span<const uint8_t> bytes, int32_t networkId);

  // Applies and clears the "Chosen Celestial" a loaded save left waiting.
  void Take_Pending_Chosen_Celestial();

  // TEST_TAG; the file's USER and END_USER are the player's keywords.
  static const Keyword_Table &Keywords();
};
