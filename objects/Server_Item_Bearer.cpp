/*
 * Keeps an object's item amounts as its own values laid over the starting amounts of its
 * blueprint: ownValues is looked at first, and the blueprint answers for an item without an entry.
 * Setters and packages store the new amount and call Mark_Item_Changed, which queues an update;
 * Write_Update then sends the listed items and empties the list. Hit point losses of a character
 * in a formation are handed to the formation instead of being subtracted here. Saves hold only
 * amounts that differ from the blueprint's, and loading makes them own values again.
 */
#include "objects/Server_Item_Bearer.h"

#include "clientserver/Item_Change.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Package.h"
#include "clientserver/Package_Receipt.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Request_Policy.h"
#include "core/Diagnostic_Trace.h"
#include "core/Keyword_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Item_Bearer_Blueprint.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "objects/Server_Positional.h"
#include "players/Server_Formation.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const Keyword_Table &Item_Keywords() {
  static const Keyword_Table table = {{Server_Item_Bearer::KEYWORD_ITEM, "ITEM"}};
  return table;
}

int32_t Server_Declared_Item_Count() { return Item_Declaration_Registry::Count(); }

// A negative index matches nothing, even if the well-known id should itself be negative.
bool Is_Item(const int16_t item, const Well_Known_Item_Ids::Item known) {
  return item >= 0 && item == Well_Known_Item_Ids::Get(known);
}

bool Server_Item_Is_Protected(const int16_t item) {
  return Is_Item(item, Well_Known_Item_Ids::WK_HIT_POINTS) || Is_Item(item, Well_Known_Item_Ids::WK_STRUCTURAL_INTEGRITY);
}

// Takes the wide type so that callers can test an index before narrowing it to 16 bits; 65539
// would otherwise turn into item 3. With 40 items declared, 39 passes and 40 does not.
bool Valid_Item(const int32_t item) { return item >= 0 && item < Server_Declared_Item_Count(); }

// The replica's item list for the developer windows: capacity of a short
// message.
constexpr uint32_t ITEM_LIST_CAPACITY = 1024;

}  // namespace

Server_Item_Bearer::Server_Item_Bearer(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint) {
  Store_Item_Blueprint(blueprint);
}

bool Server_Item_Bearer::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_ITEM_BEARER_ID) {
    *part = this;
    return true;
  }
  return Server_Manifestation::Query_Interface(interfaceId, part);
}

// A body sees further from higher ground: its sight grows by 0.12 for each
// unit it stands above the landscape's lowest point.
float Server_Item_Bearer::Get_Item(const int16_t item) {
  // An own amount of 0 counts as an entry and hides the blueprint's amount.
  const float value = ownValues.Has_Value(item) ? ownValues.Get_Value(item) : Blueprint_Value(item);
  void *part = nullptr;
  const Landscape *const landscape = Landscape::Current();
  // A sight of 0 stays 0, whatever the height. The first query only tests for a body; the second
  // overwrites part with the positional part that the cast below relies on, so their order
  // matters.
  if (value == 0.0f || landscape == nullptr || item != Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_ACTUAL_SIGHT_RANGE) ||
      !Query_Interface(SERVER_PHYSICAL_OBJECT_ID, &part) || !Query_Interface(Server_Positional::SERVER_POSITIONAL_ID, &part)) {
    return value;
  }
  // With a sight of 10, a body at height 30 and a lowest point of 5, the result is 10 + 0.12 * 25
  // = 13.
  return value + SIGHT_PER_UNIT_OF_HEIGHT * (static_cast<Server_Positional *>(part)->position.y - landscape->Lowest());
}

void Server_Item_Bearer::Store_Item_Blueprint(Manifestor_Blueprint *const blueprint) {
  // Null for a blueprint that bears no items; starting amounts then count as 0.
  itemBlueprint = dynamic_cast<const Item_Bearer_Blueprint *>(blueprint);
}

bool Server_Item_Bearer::Has_Item(const int16_t item) const {
  return ownValues.Has_Value(item) || (itemBlueprint != nullptr && itemBlueprint->Get_Starting_Items().Has_Value(item));
}

float Server_Item_Bearer::Blueprint_Value(const int16_t item) const {
  return itemBlueprint != nullptr ? itemBlueprint->Get_Starting_Amount(item) : 0.0f;
}

void Server_Item_Bearer::Mark_Item_Changed(const int16_t item) {
  if (Item_Declaration_Registry::Get_Client_Visibility(item) == Item_Declaration_Registry::SERVER_ONLY) {
    return;
  }
  if (Server *const server = Server::Instance()) {
    server->Queue_State_Update(Network_Id(), 1, UPDATE_ITEMS);
  }
  // Each item is listed once, however often it changes before the update goes out. Write_Update
  // reads the amount only when it writes, so the latest one is sent.
  if (std::find(changedItems.begin(), changedItems.end(), item) == changedItems.end()) {
    changedItems.push_back(item);
  }
}

void Server_Item_Bearer::Set_Item(const int32_t item, const float value) {
  if (!Valid_Item(item)) {
    return;
  }
  const int16_t index = static_cast<int16_t>(item);
  const float current = ownValues.Has_Value(index) ? ownValues.Get_Value(index) : Blueprint_Value(index);
  // Setting an item to the amount it already has makes no entry, so an item still at its
  // blueprint's amount goes on following the blueprint.
  if (current == value) {
    return;
  }
  ownValues.Set_Value(index, value);
  Mark_Item_Changed(index);
}

void Server_Item_Bearer::Decrease_Item(const int32_t item, const float amount) {
  // An amount of 0 ends here, before Change_Item would make the item an own value and queue an
  // update for nothing.
  if (!Valid_Item(item) || amount == 0.0f) {
    return;
  }
  // A formation's member takes its hits through the formation, which may
  // share them out.
  if (Reports_Formation_Damage(static_cast<int16_t>(item), amount)) {
    return;
  }
  Change_Item(static_cast<int16_t>(item), -amount);
}

void Server_Item_Bearer::Increase_Item(const int32_t item, const float amount) {
  if (!Valid_Item(item) || amount == 0.0f) {
    return;
  }
  Change_Item(static_cast<int16_t>(item), amount);
}

void Server_Item_Bearer::Change_Item(const int16_t item, const float amount) {
  // The first change copies the blueprint's amount, so the sum below starts from it: with a
  // starting amount of 100, a decrease of 30 stores 100 and then 70.
  if (!ownValues.Has_Value(item)) {
    ownValues.Set_Value(item, Blueprint_Value(item));
    Mark_Item_Changed(item);
  }
  ownValues.Set_Value(item, ownValues.Get_Value(item) + amount);
  Mark_Item_Changed(item);
}

// A character in a formation takes its damage through the formation.
bool Server_Item_Bearer::Reports_Formation_Damage(const int16_t item, const float amount) {
  void *part = nullptr;
  Server_Side_Object *const formation = Controller();
  // The item is compared first, which spares the interface queries for everything but hit points.
  // The character query is only a test; part is overwritten by the formation's answer, and that is
  // what the cast below uses.
  if (!Is_Item(item, Well_Known_Item_Ids::WK_HIT_POINTS) || !Query_Interface(SERVER_CHARACTER_ID, &part) ||
      formation == nullptr || !formation->Query_Interface(SERVER_FORMATION_ID, &part)) {
    return false;
  }
  static_cast<Server_Formation *>(part)->Member_Damaged(*this, amount);
  // True means that the formation has taken over the hit, so the caller must leave the amount
  // alone or the loss would count twice.
  return true;
}

bool Server_Item_Bearer::Owner_Protects(const int16_t item) const {
  void *part = nullptr;
  Server_Side_Object *const owner = Owner();
  // Asked only for changes that come in packages. It stops every operation on a protected item,
  // increases included, while Set_Item and Decrease_Item do not ask.
  return Server_Item_Is_Protected(item) && owner != nullptr && owner->Query_Interface(SERVER_PLAYER_ID, &part) &&
         (static_cast<Server_Player *>(part)->Cheat_Flags() & Server_Player::CHEAT_PROTECT_HEALTH) != 0;
}

void Server_Item_Bearer::Apply_Package(Package_Receipt &receipt) {
  Server_Manifestation::Apply_Package(receipt);
  // Changes apply in the package's order, and the order counts: from 100, reducing by 20 and then
  // scaling by 0.5 gives 40, the other way round 30.
  for (const Item_Change &change : receipt.Get_Package().Item_Changes()) {
    Apply_Item_Change(change);
  }
}

void Server_Item_Bearer::Apply_Item_Change(const Item_Change &change) {
  const int16_t item = change.item;
  if (!Valid_Item(item) || Owner_Protects(item)) {
    return;
  }
  if (!ownValues.Has_Value(item)) {
    // Gives the operations below the blueprint's amount to start from. This may leave an own value
    // equal to the blueprint's, which Write_Item_Lines leaves out of the save.
    ownValues.Set_Value(item, Blueprint_Value(item));
  }
  const float before = ownValues.Get_Value(item);
  float after = before;
  switch (change.operation) {
    case Item_Change::REDUCE:
      if (change.amount != 0.0f && Reports_Formation_Damage(item, change.amount)) {
        return;
      }
      after = before - change.amount;
      break;
    case Item_Change::INCREASE:
      after = before + change.amount;
      break;
    case Item_Change::REPLACE:
      after = change.amount;
      break;
    case Item_Change::SCALE:
      after = before * change.amount;
      break;
    default:
      return;
  }
  ownValues.Set_Value(item, after);
  // A change without effect, such as a scale by 1, queues no update.
  if (after != before) {
    Mark_Item_Changed(item);
  }
}

void Server_Item_Bearer::Write_Creation_State(Network_Packet &packet) {
  Server_Manifestation::Write_Creation_State(packet);
  Write_Item_Piece(packet);
}

void Server_Item_Bearer::Write_Item_Piece(Network_Packet &packet) const {
  // Only the own values are written; amounts that still come from the blueprint are not part of
  // this piece.
  ownValues.Write(packet, Server_Declared_Item_Count());
}

void Server_Item_Bearer::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  if (updateCode != UPDATE_ITEMS) {
    Server_Manifestation::Write_Update(packet, updateCode);
    return;
  }
  const uint16_t count = static_cast<uint16_t>(changedItems.size());
  packet.Write_Bytes(&count, 2);
  for (const int16_t item : changedItems) {
    packet.Write_Ranged(item, 0, Server_Declared_Item_Count());
    // The setters and Apply_Item_Change store an own value before they mark an item, so each
    // listed item has one to read here. A new caller of Mark_Item_Changed must keep to that order.
    const float value = ownValues.Get_Value(item);
    // Whole amounts from 0 to LARGEST_BYTE_AMOUNT travel as one byte, the rest as a four-byte
    // float, and the bit in front tells the reader which follows: 37 takes the short form, 37.5
    // and -1 the long one. A value that is not a number fails the comparisons and goes as a float.
    const bool byte = value >= 0.0f && value <= LARGEST_BYTE_AMOUNT && std::floor(value) == value;
    packet.Write_Bit(byte);
    if (byte) {
      const uint8_t small = static_cast<uint8_t>(value);
      packet.Write_Bytes(&small, 1);
    } else {
      packet.Write_Bytes(&value, 4);
    }
  }
  // The list is used up by one writing; a second update straight after it would carry a count of
  // 0.
  changedItems.clear();
}

bool Server_Item_Bearer::Handle_Message(const uint8_t code, Network_Packet &packet, Server_Side_Object *const sender) {
  switch (code) {
    case REQUEST_ITEM_LIST:
      Send_Item_List(packet, sender);
      return !packet.Has_Error();
    case REQUEST_SET_ITEMS:
      return Store_Items(packet, sender);
    case REQUEST_SET_ITEM:
      return Store_Item(packet, sender);
    default:
      return Server_Manifestation::Handle_Message(code, packet, sender);
  }
}

// The answer goes to the connection that asked; the id in the request is
// read and not trusted.
void Server_Item_Bearer::Send_Item_List(Network_Packet &packet, const Server_Side_Object *const sender) {
  int32_t namedPlayer = 0;
  packet.Read_Bytes(&namedPlayer, 4);
  Server *const server = Server::Instance();
  if (packet.Has_Error() || server == nullptr || sender == nullptr) {
    return;
  }
  Network_Packet answer(ITEM_LIST_CAPACITY);
  const uint8_t answerCode = MESSAGE_ITEM_LIST;
  answer.Write_Bytes(&answerCode, 1);
  const std::vector<int16_t> none;
  const std::vector<int16_t> &shown = itemBlueprint != nullptr ? itemBlueprint->Get_Displayed_Items() : none;
  // The answer holds the code byte, this count and then six bytes for each item, two for its index
  // and four for its amount.
  answer.Write_Int32(static_cast<int32_t>(shown.size()));
  for (const int16_t item : shown) {
    const float value = ownValues.Has_Value(item) ? Get_Item(item) : Blueprint_Value(item);
    answer.Write_Bytes(&item, 2);
    answer.Write_Bytes(&value, 4);
  }
  server->Send_To_Player(sender, Network_Id(), answer);
}

bool Server_Item_Bearer::Sender_Owns(const Server_Side_Object *const sender) const {
  return sender != nullptr && (sender == this || sender == Owner());
}

bool Server_Item_Bearer::Store_Items(Network_Packet &packet, Server_Side_Object *const sender) {
  int32_t count = 0;
  packet.Read_Bytes(&count, 4);
  // Each entry takes 48 bits, two bytes of index and four of amount, so a count the packet cannot
  // hold is refused before the loop. The product is taken in 64 bits because 100,000,000 entries
  // would need 4,800,000,000 bits, more than 32 bits can count.
  if (packet.Has_Error() || count < 0 || uint64_t(uint32_t(count)) * 48u > packet.Stream().Unread_Bit_Count()) {
    Diagnostic_Trace("Item request to network id %d with %d items refused\n", Network_Id(), count);
    return false;
  }
  const bool allowed = Server_Request_Policy::Current().Allows_Cheat(sender);
  for (int32_t i = 0; i < count; ++i) {
    int16_t item = 0;
    float value = 0.0f;
    packet.Read_Bytes(&item, 2);
    packet.Read_Bytes(&value, 4);
    // The test comes after both reads, so a skipped entry is still taken from the packet and the
    // next one starts at the right place.
    if (!allowed || !Valid_Item(item) || !std::isfinite(value)) {
      continue;
    }
    // An amount equal to the blueprint's is stored only over an existing own value; otherwise the
    // item goes on following the blueprint.
    if (ownValues.Has_Value(item) || value != Blueprint_Value(item)) {
      ownValues.Set_Value(item, value);
    }
  }
  if (!allowed) {
    Count_Refusal();
    Diagnostic_Trace("Item request to network id %d refused: the host allows no cheats\n", Network_Id());
    return !packet.Has_Error();
  }
  const Network_Packet_Pool::Lease answerLease = Network_Packet_Pool::Of_This_Thread().Take();
  Network_Packet &answer = *answerLease;
  const uint8_t answerCode = MESSAGE_ITEM_MAP;
  answer.Write_Bytes(&answerCode, 1);
  // The whole map of own values answers the request, so the items are not marked one by one.
  ownValues.Write(answer, Server_Declared_Item_Count());
  Send_Packet(answer);
  return !packet.Has_Error();
}

bool Server_Item_Bearer::Store_Item(Network_Packet &packet, Server_Side_Object *const sender) {
  int16_t item = 0;
  float value = 0.0f;
  packet.Read_Bytes(&item, 2);
  packet.Read_Bytes(&value, 4);
  if (packet.Has_Error()) {
    return false;
  }
  // Items are the game's economy: a client sets them only as the host
  // playing alone.
  if (!Sender_Owns(sender) || !Server_Request_Policy::Current().Is_Host_Alone(sender) || !Valid_Item(item) ||
      !std::isfinite(value)) {
    Count_Refusal();
    Diagnostic_Trace(
        "Item %d of network id %d not set: undeclared, not the sender's, not the host alone, or no finite number\n",
        item, Network_Id());
    // The request was read in full and counts as handled, though nothing was stored; false is kept
    // for a packet that could not be read.
    return true;
  }
  ownValues.Set_Value(item, value);
  return true;
}

bool Server_Item_Bearer::Read_Keyword(Text_File_Parser &parser) {
  return Read_Item_Keyword(parser) || Server_Manifestation::Read_Keyword(parser);
}

bool Server_Item_Bearer::Read_Item_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != KEYWORD_ITEM) {
    return false;
  }
  const int16_t item = Item_Declaration_Registry::Parse_Item_Index(parser);
  // For a negative index no amount is read or stored, but the line still counts as taken, so the
  // base is not asked about it.
  if (item >= 0) {
    float value = 0.0f;
    parser.Read_Float(value, CONSUME);
    if (std::isfinite(value)) {
      ownValues.Set_Value(item, value);
    } else {
      std::string located = parser.Get_Located_Line();
      // The message adds its own line end, so those of the quoted line are cut off first.
      while (!located.empty() && located.back() == '\n') {
        located.pop_back();
      }
      Diagnostic_Trace("Warning: %s: the amount is not a finite number and is passed over\n", located.c_str());
    }
  }
  return true;
}

bool Server_Item_Bearer::Write_Block(Text_File_Writer &writer) {
  Write_Item_Lines(writer);
  return Server_Manifestation::Write_Block(writer);
}

void Server_Item_Bearer::Write_Item_Lines(Text_File_Writer &writer) const {
  for (const auto &[item, value] : ownValues.Get_Values()) {
    // An item left out here gets its blueprint's amount at loading, so a later change to the
    // blueprint also reaches saved objects that never departed from it.
    if (!Valid_Item(item) || value == Blueprint_Value(item)) {
      continue;
    }
    // The reader refuses such a line: the object keeps its blueprint's
    // amount instead.
    if (!std::isfinite(value)) {
      Diagnostic_Trace("Warning: item \"%s\" of network id %d is not a finite number and is not saved\n",
                       Item_Declaration_Registry::Get_Item_Name(item), Network_Id());
      continue;
    }
    // The name is saved and not the index, so a save still fits when the items are declared in
    // another order.
    writer.Write_Keyword_Quoted(KEYWORD_ITEM, Item_Declaration_Registry::Get_Item_Name(item), NO_LINE_END);
    writer.Write_Float(value, LINE_END);
  }
}

void Server_Item_Bearer::Add_Keyword_Table(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Item_Keywords());
}
