/*
 * Tracks which objects stand on a list of landscape tiles and raises events as they come and go.
 * Tiles reach the list through Add_Tile, from saved lines and network messages; Update
 * periodically compares the occupants of those tiles with the member set and sends the differences
 * through Join and Leave. Each member carries a back reference to the zone, taken in Join and
 * given up in Let_Go or Release_Safe_Reference, so set and references must change together. Tile
 * coordinates come from the current server landscape.
 */
#include "objects/Server_Terrain_Zone.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Network_Packet_Pool.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "core/Keyword_Table.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_File_Manipulator.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Object_Places.h"
#include "objects/Server_Missile.h"
#include "terrain/Terrain_Zone_Tile_Notice.h"

#include <algorithm>

namespace {

const Keyword_Table &Zone_Keywords() {
  static const Keyword_Table table = {{Server_Terrain_Zone::KEYWORD_TILES, "TILES"},
                                      {Server_Terrain_Zone::KEYWORD_OBJECTS_IN_ZONE, "OBJECTS_IN_ZONE"}};
  return table;
}

// Registered once, on first use. Join and both releasing paths must pass this same number, and
// Release_Safe_Reference uses it to recognise a member's reference.
int32_t Member_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Terrain Zone Member");
  return reason;
}

}  // namespace

Server_Terrain_Zone::Server_Terrain_Zone(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Item_Bearer(networkId, blueprint) {}

Server_Terrain_Zone::~Server_Terrain_Zone() {
  // Let_Go takes the member out of the set, which ends the loop; begin() is fetched anew on each
  // pass because the erase invalidates the old iterator.
  while (!members.empty()) {
    Let_Go(**members.begin());
  }
}

bool Server_Terrain_Zone::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_TERRAIN_ZONE_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}

bool Server_Terrain_Zone::Tile_Coordinates(const Landscape_Tile &tile, int32_t &x, int32_t &z) const {
  const Server_Landscape *const grid = Server_Landscape::Current();
  return grid != nullptr && grid->Get_Tile_Coordinates(tile, x, z);
}

bool Server_Terrain_Zone::Add_Tile(const int32_t x, const int32_t z) {
  Server_Landscape *const grid = Server_Landscape::Current();
  Landscape_Tile *const tile = grid != nullptr ? grid->Get_Tile(x, z) : nullptr;
  if (tile == nullptr) {
    return false;
  }
  tiles.push_back(tile);
  return true;
}

bool Server_Terrain_Zone::Remove_Tile(const int32_t x, const int32_t z) {
  const auto listed = std::find_if(tiles.begin(), tiles.end(), [this, x, z](const Landscape_Tile *tile) {
    int32_t tileX = 0;
    int32_t tileZ = 0;
    return Tile_Coordinates(*tile, tileX, tileZ) && tileX == x && tileZ == z;
  });
  if (listed == tiles.end()) {
    return false;
  }
  tiles.erase(listed);
  return true;
}

// The base piece only: the item values travel in the item bearer's updates.
void Server_Terrain_Zone::Write_Creation_State(Network_Packet &packet) {
  Server_Side_Object::Write_Creation_State(packet);
  std::vector<std::pair<int32_t, int32_t>> placed;
  // Tiles without coordinates are dropped before the count is written, so that it matches the
  // pairs that follow: three tiles, one without coordinates, go out as 2 and two pairs.
  for (const Landscape_Tile *const tile : tiles) {
    int32_t x = 0;
    int32_t z = 0;
    if (Tile_Coordinates(*tile, x, z)) {
      placed.emplace_back(x, z);
    }
  }
  packet.Write_Int32(static_cast<int32_t>(placed.size()));
  for (const auto &[x, z] : placed) {
    packet.Write_Int32(x);
    packet.Write_Int32(z);
  }
}

void Server_Terrain_Zone::Send_Tile_Notice(const uint8_t type, const int32_t x, const int32_t z) const {
  const Network_Packet_Pool::Lease packetLease = Network_Packet_Pool::Of_This_Thread().Take();
  Terrain_Zone_Tile_Notice{x, z}.Write(*packetLease, type);
  Send_Packet(*packetLease);
}

bool Server_Terrain_Zone::Handle_Message(const uint8_t code, Network_Packet &packet, Server_Side_Object *const sender) {
  if (code != Terrain_Zone_Tile_Notice::ADD_TILE && code != Terrain_Zone_Tile_Notice::REMOVE_TILE) {
    return Server_Item_Bearer::Handle_Message(code, packet, sender);
  }
  Terrain_Zone_Tile_Notice request;
  // False means the request could not be read; one that changes nothing, such as adding a tile
  // outside the grid, returns true but sends no notice.
  if (!request.Read(packet)) {
    return false;
  }
  const bool changed = code == Terrain_Zone_Tile_Notice::ADD_TILE ? Add_Tile(request.x, request.z)
                                                                   : Remove_Tile(request.x, request.z);
  if (changed) {
    Send_Tile_Notice(code, request.x, request.z);
  }
  return true;
}

bool Server_Terrain_Zone::Skip_Refused_Message(const uint8_t code, Network_Packet &packet) {
  if (code == Terrain_Zone_Tile_Notice::ADD_TILE || code == Terrain_Zone_Tile_Notice::REMOVE_TILE) {
    // Reads the coordinates and drops them, so that the packet stands after this message.
    return Terrain_Zone_Tile_Notice{}.Read(packet);
  }
  return Server_Item_Bearer::Skip_Refused_Message(code, packet);
}

// Events may run reactions before the new members are in place, so the
// member set is only replaced once every event has been raised.
void Server_Terrain_Zone::Update() {
  const float now = Time_Manager::Server_Clock().Current_Time();
  // Exactly one period is still too soon: after a pass at 3.0 the next runs at the first call
  // later than 4.0. Starting from 0, the first pass waits until the clock is beyond 1.0.
  if (now - lastMembershipUpdate <= MEMBERSHIP_PERIOD) {
    return;
  }
  lastMembershipUpdate = now;
  Server_Landscape *const grid = Server_Landscape::Current();
  Server_Landscape::Object_Set present;
  if (grid != nullptr) {
    grid->Collect_Occupants(tiles, present);
  }
  std::erase_if(present, [](Server_Side_Object *object) { return Answers(*object, Server_Missile::SERVER_MISSILE_ID); });
  // Starts as a copy of the members and loses each one still present; what remains has gone. With
  // members A and B and occupants B and C, B is struck off, C joins and A leaves. The copy also
  // lets Leave change the member set during the loop.
  Server_Landscape::Object_Set left = members;
  for (Server_Side_Object *const object : present) {
    if (left.erase(object) == 0) {
      Join(*object, true);
    }
  }
  for (Server_Side_Object *const object : left) {
    Leave(*object);
  }
}

void Server_Terrain_Zone::Join(Server_Side_Object &object, const bool raiseEvents) {
  // An object already in the set gets neither a second back reference nor repeated events, so one
  // release per member is enough.
  if (!members.insert(&object).second) {
    return;
  }
  object.Add_Back_Reference(this, Member_Reason(), __LINE__, __FILE__);
  if (raiseEvents) {
    object.Raise_Event(EVENT_ON_ENTER_ZONE, this);
    Raise_Event(EVENT_ON_OBJECT_ENTERS, &object);
  }
}

void Server_Terrain_Zone::Leave(Server_Side_Object &object) {
  if (members.count(&object) == 0) {
    return;
  }
  // Both events are raised while the object is still a member. Let_Go checks the set again, so a
  // reaction that already dropped the object does not cause a second release.
  object.Raise_Event(EVENT_ON_EXIT_ZONE, this);
  Raise_Event(EVENT_ON_OBJECT_EXITS, &object);
  Let_Go(object);
}

void Server_Terrain_Zone::Let_Go(Server_Side_Object &object) {
  if (members.erase(&object) != 0) {
    object.Release_Back_Reference(this, Member_Reason(), __LINE__, __FILE__);
  }
}

bool Server_Terrain_Zone::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason == Member_Reason()) {
    // Each member is converted to the target's type before comparing. A match goes without exit
    // events; a target not found here is passed on to the base.
    const auto member = std::find_if(members.begin(), members.end(), [target](Server_Side_Object *object) {
      return static_cast<Safe_Reference_Target *>(object) == target;
    });
    if (member != members.end()) {
      Server_Side_Object *const object = *member;
      members.erase(member);
      object->Release_Back_Reference(this, Member_Reason(), __LINE__, __FILE__);
      return true;
    }
  }
  return Server_Item_Bearer::Release_Safe_Reference(target, reason);
}

bool Server_Terrain_Zone::Read_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case KEYWORD_TILES:
      Read_Tiles(parser);
      return true;
    case KEYWORD_OBJECTS_IN_ZONE:
      Read_Members(parser);
      return true;
    default:
      return Server_Item_Bearer::Read_Keyword(parser);
  }
}

// The pairs stand on the line itself: a count past them ends the line.
void Server_Terrain_Zone::Read_Tiles(Text_File_Parser &parser) {
  int32_t count = 0;
  // Each TILES line adds to the list, so a long list may span several lines. A pair outside the
  // grid is passed over and reading goes on.
  parser.Read_Int(count, CONSUME);
  for (int32_t i = 0; i < count && parser.Peek_Character() != '\0'; ++i) {
    int32_t x = 0;
    int32_t z = 0;
    parser.Read_Int(x, CONSUME);
    parser.Read_Int(z, CONSUME);
    Add_Tile(x, z);
  }
}

// Saved members are in the zone already: they enter without events.
void Server_Terrain_Zone::Read_Members(Text_File_Parser &parser) {
  int32_t count = 0;
  parser.Read_Int(count, CONSUME);
  const Server *const server = Server::Instance();
  for (int32_t i = 0; i < count && parser.Peek_Character() != '\0'; ++i) {
    int32_t id = 0;
    parser.Read_Int(id, CONSUME);
    // Members are found by id, so their objects must already be known to the server when this line
    // is read; unknown ids and objects that aren't physical are skipped.
    Server_Side_Object *const object = server != nullptr ? server->Find_Object(id) : nullptr;
    if (object != nullptr && Answers(*object, SERVER_PHYSICAL_OBJECT_ID)) {
      Join(*object, false);
    }
  }
}

bool Server_Terrain_Zone::Write_Block(Text_File_Writer &writer) {
  const bool written = Server_Item_Bearer::Write_Block(writer);
  Write_Tiles(writer);
  std::vector<int32_t> ids;
  for (const Server_Side_Object *const member : members) {
    ids.push_back(member->Network_Id());
  }
  writer.Write_Int_List(KEYWORD_OBJECTS_IN_ZONE, ids, nullptr);
  return written;
}

void Server_Terrain_Zone::Write_Tiles(Text_File_Writer &writer) const {
  std::vector<std::pair<int32_t, int32_t>> placed;
  for (const Landscape_Tile *const tile : tiles) {
    int32_t x = 0;
    int32_t z = 0;
    if (Tile_Coordinates(*tile, x, z)) {
      placed.emplace_back(x, z);
    }
  }
  // Splits the list into lines of at most TILES_PER_LINE pairs, each starting with its own count:
  // 120 tiles give lines of 50, 50 and 20. An empty list writes no line.
  for (size_t first = 0; first < placed.size(); first += TILES_PER_LINE) {
    const size_t count = std::min(TILES_PER_LINE, placed.size() - first);
    writer.Write_Indented_Keyword(KEYWORD_TILES, NO_LINE_END);
    writer.Write_Int(static_cast<int32_t>(count), NO_LINE_END);
    for (size_t i = 0; i < count; ++i) {
      writer.Write_Int(placed[first + i].first, NO_LINE_END);
      writer.Write_Int(placed[first + i].second, i + 1 == count ? LINE_END : NO_LINE_END);
    }
  }
}

void Server_Terrain_Zone::Add_Keyword_Tables(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Zone_Keywords());
  Server_Item_Bearer::Add_Keyword_Table(manipulator);
}
