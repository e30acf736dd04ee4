/*
 * Routes a client's message by its type byte to the commands or the requests handler, or steps
 * over its body without acting on it. Both ways give an empty optional for a type they do not
 * know, which a caller must keep apart from false, the sign of a body that could not be read.
 * Skipping depends on the layout table agreeing bit for bit with what the handlers read, since a
 * wrong width leaves the packet positioned inside a body.
 */
#include "players/Player_Messages.h"

#include "clientserver/Network_Packet.h"
#include "players/Player_Commands.h"
#include "players/Player_Requests.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"

namespace {

// A message's body as the skipping reader sees it: fixed bits, then an id
// list when it has one, then more fixed bits.
struct Layout {
  uint8_t type;
  uint32_t leadingBits;
  bool idList;
  uint32_t trailingBits;
};

constexpr uint32_t RECORD_BITS = 28 * 8;

// Messages 19 and 119 have bodies whose length depends on their fields and
// are read by their own steps.
constexpr Layout LAYOUTS[] = {
    {Player_Messages::BUILD_WALL, 4 * 16 + 8 + 32, true, 0},
    {Player_Messages::ISSUE_COMMAND, 32 + 8 + 8 + 32 + 8 + RECORD_BITS + 32, true, 0},
    {Player_Messages::FORM_FORMATIONS, 0, true, 0},
    {Player_Messages::PLACE_BUILDING, 32 + 96 + 64 + 32 + 32 + 8 + 8, true, 0},
    {Player_Messages::SET_DIPLOMATIC_STATUS, 64, false, 0},
    {Player_Messages::SWITCH_COMPUTER_PLAYER, 0, false, 0},
    {Player_Messages::MAKE_ARMY, 32, true, 0},
    {Player_Messages::CANCEL_ORDERS_OF_KIND, 32, true, 0},
    {Player_Messages::CANCEL_SPAWN_ORDERS, 64, true, 0},
    {Player_Messages::SET_DEFAULT_ORDER_PARAMETERS, 0, true, RECORD_BITS},
    {Player_Messages::SET_START_CAMERA, 5 * 32, false, 0},
    {Player_Messages::NEW_USER, 32, false, 0},
    {Player_Messages::CLIP_FINISHED, 32, false, 0},
    {Player_Messages::ASK_CAMERA_PATH, 96, false, 0},
    {Player_Messages::TRIBUTE, 32 + 16 + 32, false, 0},
    {Player_Messages::DIPLOMATIC_OFFER, 64, false, 0},
    {Player_Messages::SET_PLAYER_FLAG, 40, false, 0},
    {Player_Messages::MUSIC_STARTED, 0, false, 0},
    {Player_Messages::MUSIC_STOPPED, 0, false, 0},
    {Player_Messages::ASK_UNITS_DOING_SAME_ORDER, 32, false, 0},
    {Player_Messages::ASK_SHOP_KEEPERS_AND_GOLD_MINERS, 0, false, 0},
    {Player_Messages::ASK_FARMERS, 0, false, 0},
    {Player_Messages::ASK_WOOD_AND_MINE_WORKERS, 0, false, 0},
    {Player_Messages::ASK_BUILDERS, 0, false, 0},
    {Player_Messages::ASK_IDLE_PEASANTS, 0, false, 0},
    {Player_Messages::CAMERA_PATH_FINISHED, 32, false, 0},
    {Player_Messages::TEXT_WINDOW_BUTTON, 64, false, 0},
    {Player_Messages::ASK_FINDER, 32, false, 0},
    {Player_Messages::SET_STATISTICS_WANTED, 1, false, 0},
};

// The whole length is checked before the first read, so a body that does not fit fails without
// consuming anything. Zero bits succeed as long as the packet has no earlier error.
bool Skip_Bits(Network_Packet &packet, uint64_t bits) {
  if (packet.Has_Error() || bits > packet.Stream().Unread_Bit_Count()) {
    return false;
  }
  uint8_t sink[4];
  while (bits > 0) {
    // The sink holds four bytes, so no step may exceed 32 bits: 40 bits are read as 32 and then 8.
    const uint32_t step = bits >= 32 ? 32 : static_cast<uint32_t>(bits);
    packet.Stream().Read_Bits(sink, step);
    bits -= step;
  }
  return !packet.Has_Error();
}

bool Skip_Id_List(Network_Packet &packet) {
  const int32_t count = packet.Read_Int32();
  if (packet.Has_Error() || count < 0) {
    return false;
  }
  // Widened to 64 bits before multiplying: a count of 200,000,000 means 6,400,000,000 bits, which
  // would wrap in 32 bits and could pass the length check.
  return Skip_Bits(packet, uint64_t(uint32_t(count)) * 32);
}

bool Skip_Stamp(Network_Packet &packet) {
  // The fixed part is 256 bits. With the replace byte the body is 264 bits, or 296 when that byte
  // is exactly 1 and one more 32-bit field follows.
  if (!Skip_Bits(packet, 32 + 96 + 64 + 32 + 32)) {
    return false;
  }
  uint8_t replace = 0;
  packet.Read_Bytes(&replace, 1);
  return !packet.Has_Error() && (replace != 1 || Skip_Bits(packet, 32));
}

bool Skip_User_State(Network_Packet &packet) {
  const int32_t length = packet.Read_Int32();
  return !packet.Has_Error() && length >= 0 && Skip_Bits(packet, uint64_t(uint32_t(length)) * 8);
}

}  // namespace

std::optional<bool> Player_Messages::Handle(Server_Player &player, const uint8_t type, Network_Packet &packet,
                                            Server_Side_Object *const sender) {
  if (Player_Commands::Handles(type)) {
    return Player_Commands(player, sender).Handle(type, packet);
  }
  if (Player_Requests::Handles(type)) {
    return Player_Requests(player, sender).Handle(type, packet);
  }
  return std::nullopt;
}

std::optional<bool> Player_Messages::Skip(const uint8_t type, Network_Packet &packet) {
  if (type == STAMP_BUILDING) {
    return Skip_Stamp(packet);
  }
  if (type == USER_STATE_FILE) {
    return Skip_User_State(packet);
  }
  for (const Layout &layout : LAYOUTS) {
    if (layout.type == type) {
      // The parts are skipped in wire order and the first failure stops the rest.
      // SET_DEFAULT_ORDER_PARAMETERS with three ids takes 0 bits, then 32 + 96 for the list, then
      // 224.
      return Skip_Bits(packet, layout.leadingBits) && (!layout.idList || Skip_Id_List(packet)) &&
             Skip_Bits(packet, layout.trailingBits);
    }
  }
  return std::nullopt;
}

bool Player_Messages::Read_Id_List(Network_Packet &packet, std::vector<int32_t> &ids) {
  ids.clear();
  const int32_t count = packet.Read_Int32();
  // The count is held against the unread bits before the vector grows, so a huge count in a short
  // message cannot cause a huge allocation.
  if (packet.Has_Error() || count < 0 || uint64_t(uint32_t(count)) * 32 > packet.Stream().Unread_Bit_Count()) {
    return false;
  }
  ids.resize(static_cast<size_t>(count));
  for (int32_t &id : ids) {
    id = packet.Read_Int32();
  }
  return !packet.Has_Error();
}

int32_t Player_Messages::Take_Unique_Id(Server_Player &player) {
  Server_Level *const level = player.Level();
  // Callers test for a negative id before they create an object with it.
  return level != nullptr ? level->Take_Network_Id() : -1;
}
