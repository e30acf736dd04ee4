/*
 * Holds the client's copy of a level: players, landscape, terrain zones, collidables, diplomacy
 * and aliases, which are numbered lists of objects. Creation reads its own fields into locals,
 * stores them only when the packet proved sound, then looks up the named objects and adopts them.
 * Players and zones are tied to the level by ownership, while the landscape and alias members are
 * held by back references, whose release comes in through Release_Safe_Reference. Each frame
 * updates collidables, then players, then missile flights.
 */
#include "players/Client_Level.h"

#include "clientserver/Client.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Alias_Registry.h"
#include "clientserver/Client_Object_Finder.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "clientserver/Client_World.h"
#include "gameset/Game_Set.h"
#include "gameset/Object_Class_Code.h"
#include "objects/Client_Collidable.h"
#include "objects/Client_Missile_Trajectory.h"
#include "objects/Client_Physical_Object.h"
#include "players/Client_Player.h"
#include "terrain/Client_Landscape.h"
#include "objects/Client_Terrain_Zone.h"

#include <algorithm>
#include <cstdio>

namespace {

// Whether count entries of that many bits are still unread: a count from
// the wire never sizes anything before it is checked against the message.
bool Client_Level_Fits(Network_Packet &packet, const int64_t count, const uint32_t entryBits) {
  // The product is formed in 64 bits, so a large 32-bit count cannot wrap round and pass. Three
  // entries of 32 bits need at least 96 unread bits.
  return !packet.Has_Error() && count >= 0 &&
         uint64_t(count) * entryBits <= packet.Stream().Unread_Bit_Count();
}

// The level constructed last, or null. This pointer owns nothing; the constructor sets it and the
// destructor clears it.
Client_Level *current = nullptr;

int32_t Adopted_Landscape_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Client Level Landscape");
  return reason;
}

int32_t Alias_Member_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Client Level Alias");
  return reason;
}

}  // namespace

Client_Level::Client_Level(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint), Client_Item_Bearer(networkId, blueprint) {
  current = this;
  Collidable_Roster::Install(this);
}

Client_Level::~Client_Level() {
  // A newer level may have been constructed before this one goes; its place here and in the roster
  // must then be left alone.
  if (current == this) {
    current = nullptr;
  }
  if (Collidable_Roster::Current() == this) {
    Collidable_Roster::Install(nullptr);
  }
  // Walks a copy, because a change of owner may come back through Release_Member, which erases
  // from the list. A player who already has another owner keeps it.
  const std::vector<Client_Player *> held = players;
  for (Client_Player *const player : held) {
    if (player->Owner() == this) {
      player->Set_Owner(nullptr);
    }
  }
  const std::vector<Client_Side_Object *> zones = terrainZones;
  for (Client_Side_Object *const zone : zones) {
    if (zone->Owner() == this) {
      zone->Set_Owner(nullptr);
    }
  }
  // This walks the live list, so Forget_Level must not unregister the collidable: erasing from the
  // vector would break the loop.
  for (Client_Collidable *const collidable : collidables) {
    collidable->Forget_Level();
  }
  // Goes through Release_Member so that the back reference is returned and the landscape stops
  // being the current one.
  if (landscape != nullptr) {
    Release_Member(landscape);
  }
  // Clear_Alias erases the entry it is given, so begin() names a new one in each round until the
  // map is empty.
  while (!aliases.empty()) {
    Clear_Alias(aliases.begin()->first);
  }
}

Client_Level *Client_Level::Current() { return current; }

void Client_Level::Register_Collidable(Client_Collidable &collidable) {
  // A second registration is ignored; otherwise the collidable would be updated twice a frame and
  // still be listed after one unregistration.
  if (std::find(collidables.begin(), collidables.end(), &collidable) == collidables.end()) {
    collidables.push_back(&collidable);
  }
}

void Client_Level::Unregister_Collidable(Client_Collidable &collidable) {
  const auto found = std::find(collidables.begin(), collidables.end(), &collidable);
  if (found != collidables.end()) {
    collidables.erase(found);
  }
}

// By index: an update only moves replicas, it never makes or deletes one.
void Client_Level::Update_Collidables(const float clientTime) {
  for (size_t i = 0; i < collidables.size(); ++i) {
    collidables[i]->Update(clientTime);
  }
}

bool Client_Level::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_LEVEL_ID) {
    *part = this;
    return true;
  }
  return Client_Item_Bearer::Query_Interface(interfaceId, part);
}

bool Client_Level::Read_Creation_State(Network_Packet &packet) {
  const float gameTime = packet.Read_Float();
  std::wstring levelFile;
  std::wstring restartFile;
  std::wstring campaign;
  packet.Read_Wide_String(levelFile);
  packet.Read_Wide_String(restartFile);
  uint8_t campaignFlag = 0;
  packet.Read_Bytes(&campaignFlag, 1);
  // The campaign name is in the packet only when the flag byte is not 0. Reading it regardless
  // would shift all the fields after it.
  if (campaignFlag != 0) {
    packet.Read_Wide_String(campaign);
  }
  // The players, then the landscape.
  const int32_t idCount = packet.Read_Int32();
  // The count covers the players and one landscape, so it is at least 1. A count of 3 means two
  // player ids followed by the landscape id.
  if (idCount < 1 || !Client_Level_Fits(packet, idCount, 32)) {
    return false;
  }
  std::vector<int32_t> players(static_cast<size_t>(idCount - 1));
  for (int32_t &id : players) {
    id = packet.Read_Int32();
  }
  const int32_t landscape = packet.Read_Int32();
  const int64_t playerCount = static_cast<int64_t>(players.size());
  // Each ordered pair of different players takes two 32-bit numbers. Three players give 3 * 2 = 6
  // pairs, or 384 bits; with no player or one the product is 0.
  if (!Client_Level_Fits(packet, playerCount * (playerCount - 1), 64)) {
    return false;
  }
  std::vector<Diplomacy> pairs;
  for (const int32_t from : players) {
    for (const int32_t to : players) {
      // The outer player is the one whose stance is given: for players 7 and 9 the packet holds 7
      // towards 9, then 9 towards 7.
      if (from != to) {
        const int32_t status = packet.Read_Int32();
        pairs.push_back({from, to, status, packet.Read_Int32()});
      }
    }
  }
  const int32_t aliasCount = packet.Read_Int32();
  // 32 bits is a lower bound for an entry, being the size of its member count alone; the members
  // are checked again one alias at a time.
  if (!Client_Level_Fits(packet, aliasCount, 32)) {
    return false;
  }
  std::map<int32_t, std::vector<int32_t>> replicated;
  for (int32_t i = 0; i < aliasCount; ++i) {
    const int32_t alias = packet.Read_Ranged(0, Alias_Registry::Names().Count());
    int32_t memberCount = 0;
    packet.Read_Bytes(&memberCount, 4);
    if (!Client_Level_Fits(packet, memberCount, 32)) {
      return false;
    }
    // An alias that appears twice in the packet gathers both lists under one entry.
    std::vector<int32_t> &members = replicated[alias];
    for (int32_t m = 0; m < memberCount; ++m) {
      members.push_back(packet.Read_Int32());
    }
  }
  // The last point of failure. The clock and the level's own fields are still untouched here, so a
  // bad packet does not leave them half replaced.
  if (packet.Has_Error() || !Client_Item_Bearer::Read_Creation_State(packet) || !Read_Items(packet)) {
    return false;
  }
  Time_Manager::Client_Clock().Set_Time(gameTime);
  levelFileName = std::move(levelFile);
  restartFileName = std::move(restartFile);
  partOfCampaign = campaignFlag != 0;
  campaignName = std::move(campaign);
  playerIds = std::move(players);
  landscapeId = landscape;
  diplomacy = std::move(pairs);
  // The old aliases give back their references first, so a second creation state replaces them and
  // does not add to them.
  while (!aliases.empty()) {
    Clear_Alias(aliases.begin()->first);
  }
  for (const auto &[alias, ids] : replicated) {
    Add_Ids_To_Alias(alias, ids);
  }
  if (const Client *const client = Client::Instance()) {
    for (const int32_t id : playerIds) {
      // A player the client cannot find is passed over here, though the id stays in playerIds.
      if (Client_Side_Object *const player = client->Find_Object(id)) {
        Add_Member(player);
      }
    }
    if (Client_Side_Object *const ground = client->Find_Object(landscapeId)) {
      Add_Member(ground);
    }
  }
  // Must come after the players are adopted, because it looks them up in the level's list and not
  // in the client.
  Apply_Diplomacy();
  return true;
}

// The server sends every ordered pair; the default status and "no offer"
// are what a replica holds already.
void Client_Level::Apply_Diplomacy() const {
  const auto find = [this](const int32_t id) -> Client_Player * {
    for (Client_Player *const player : players) {
      if (player->Network_Id() == id) {
        return player;
      }
    }
    return nullptr;
  };
  for (const Diplomacy &pair : diplomacy) {
    Client_Player *const from = find(pair.from);
    Client_Player *const to = find(pair.to);
    // A pair needs both of its players in the level; otherwise it is skipped and the remaining
    // pairs still apply.
    if (from == nullptr || to == nullptr) {
      continue;
    }
    if (pair.status != Game_Set::Default_Diplomatic_Status) {
      from->Set_Diplomatic_Status(to, pair.status);
    }
    if (pair.offer != -1) {
      from->Set_Diplomatic_Offer(to, pair.offer);
    }
  }
}

bool Client_Level::Add_Member(Client_Side_Object *const object) {
  void *part = nullptr;
  if (object->Query_Interface(Client_Player::CLIENT_PLAYER_ID, &part)) {
    auto *const player = static_cast<Client_Player *>(part);
    // Adding a player twice changes nothing but still returns true: the result tells whether the
    // level takes this kind of object.
    if (std::find(players.begin(), players.end(), player) == players.end()) {
      player->Set_Owner(this);
      players.push_back(player);
    }
    return true;
  }
  if (object->Query_Interface(Client_Landscape::CLIENT_LANDSCAPE_ID, &part)) {
    auto *const adopted = static_cast<Client_Landscape *>(part);
    // Adding the same landscape again takes no second back reference, as a single release is
    // expected for it. It is still made the current one below.
    if (adopted != landscape) {
      // The old landscape must go before the field is overwritten, since Release_Safe_Reference
      // clears whatever landscape the field names at that moment.
      if (landscape != nullptr) {
        Release_Member(landscape);
      }
      landscape = adopted;
      object->Add_Back_Reference(this, Adopted_Landscape_Reason(), __LINE__, __FILE__);
    }
    Client_Landscape::Set_Current(landscape);
    return true;
  }
  if (object->Query_Interface(Client_Terrain_Zone::CLIENT_TERRAIN_ZONE_ID, &part)) {
    if (std::find(terrainZones.begin(), terrainZones.end(), object) == terrainZones.end()) {
      object->Set_Owner(this);
      terrainZones.push_back(object);
    }
    return true;
  }
  return false;
}

void Client_Level::Release_Member(Client_Side_Object *const object) {
  std::erase_if(players, [object](const Client_Player *player) {
    return static_cast<const Client_Side_Object *>(player) == object;
  });
  std::erase(terrainZones, object);
  // Players and zones are only struck from their lists above, but the landscape also holds a back
  // reference, so it takes the same path as one that is going away by itself.
  if (landscape != nullptr && static_cast<Client_Side_Object *>(landscape) == object) {
    Release_Safe_Reference(object, Adopted_Landscape_Reason());
  }
}

bool Client_Level::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  // The level holds one reference of this reason, and its landscape may be
  // part way through its destruction: only the target it gave is sound.
  if (reason == Adopted_Landscape_Reason() && landscape != nullptr) {
    if (Client_Landscape::Current() == landscape) {
      Client_Landscape::Set_Current(nullptr);
    }
    // Cleared before the reference is given back, so that a call coming back into the level finds
    // no landscape to release again.
    landscape = nullptr;
    target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
    return true;
  }
  // A member that dies leaves the first alias that holds it; it is being
  // destroyed, so only its pointer is compared.
  if (reason == Alias_Member_Reason()) {
    // One call gives up one reference. An object in two aliases holds two, and so leaves both only
    // after two calls.
    for (auto alias = aliases.begin(); alias != aliases.end(); ++alias) {
      std::vector<Client_Side_Object *> &members = alias->second;
      const auto member = std::find_if(members.begin(), members.end(), [target](Client_Side_Object *held) {
        return static_cast<Safe_Reference_Target *>(held) == target;
      });
      if (member == members.end()) {
        continue;
      }
      members.erase(member);
      // Erasing the entry ends both the iterator and the members reference, so nothing may use
      // them afterwards; the function returns without another step of the loop.
      if (members.empty()) {
        aliases.erase(alias);
      }
      target->Release_Back_Reference(this, reason, __LINE__, __FILE__);
      return true;
    }
  }
  return Client_Item_Bearer::Release_Safe_Reference(target, reason);
}

void Client_Level::Refresh_All_Sight() {
  for (Client_Player *const player : std::vector<Client_Player *>(players)) {
    player->Refresh_Sight();
  }
}

bool Client_Level::Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &results) {
  const int32_t objectClass = finder.Object_Class();
  // A disabled or destroyed level finds nothing, nor does a class number outside the range from
  // just above none up to terrain zone.
  if (Disable_Count() != 0 || Is_Destroyed() || objectClass <= OBJECT_CLASS_NONE ||
      objectClass > OBJECT_CLASS_TERRAIN_ZONE) {
    return false;
  }
  bool found = false;
  if (objectClass == OBJECT_CLASS_TERRAIN_ZONE) {
    for (Client_Side_Object *const zone : std::vector<Client_Side_Object *>(terrainZones)) {
      found = zone->Collect_If_Matches(finder, results) || found;
    }
    return found;
  }
  // The level's players are its immediate objects, so a finder limited to this level gets nothing
  // for classes that are found through the players.
  if (objectClass != OBJECT_CLASS_PLAYER && finder.Immediate_Level()) {
    return false;
  }
  // Walks a copy and asks each player before the ||, so that one match does not keep the later
  // players from adding theirs.
  for (Client_Player *const player : std::vector<Client_Player *>(players)) {
    found = player->Collect_If_Matches(finder, results) || found;
  }
  return found;
}

// Collidables come first, so a player's update meets them already brought to clientTime. Disabled
// players are passed over, yet their collidables are still updated if registered.
void Client_Level::Frame_Update(const float clientTime) {
  Update_Collidables(clientTime);
  for (Client_Player *const player : std::vector<Client_Player *>(players)) {
    if (player->Disable_Count() == 0) {
      player->Frame_Update(clientTime);
    }
  }
  Client_Missile_Trajectory::Update_Flights();
}

bool Client_Level::Handle_Message(const uint8_t type, Network_Packet &packet) {
  switch (type) {
    case MESSAGE_SET_ALIAS:
    case MESSAGE_UNASSIGN_ALIAS:
    case MESSAGE_ASSIGN_ALIAS:
    case MESSAGE_CLEAR_ALIAS:
      return Read_Alias_Message(type, packet);
    case MESSAGE_RECALCULATE_SIGHT:
      return Read_Recalculate_Sight(packet);
    case MESSAGE_GAME_RENAMED:
      return Read_Renamed(packet);
    default:
      return Client_Item_Bearer::Handle_Message(type, packet);
  }
}

bool Client_Level::Read_Renamed(Network_Packet &packet) {
  std::wstring name;
  packet.Read_Wide_String(name);
  if (packet.Has_Error()) {
    return false;
  }
  // Stored only after the whole name was read; a broken packet keeps the old one. Without a client
  // the level still takes the name, but no world is told.
  levelFileName = name;
  if (Client *const client = Client::Instance()) {
    client->World().Level_Renamed(levelFileName);
  }
  return true;
}

bool Client_Level::Read_Ids(Network_Packet &packet, std::vector<int32_t> &ids) {
  const int32_t count = packet.Read_Int32();
  // Checked before the resize, so a huge count in a short message fails without reserving memory
  // for it. A count of 0 is valid and gives an empty list.
  if (!Client_Level_Fits(packet, count, 32)) {
    return false;
  }
  ids.resize(static_cast<size_t>(count));
  for (int32_t &id : ids) {
    id = packet.Read_Int32();
  }
  return !packet.Has_Error();
}

// Ids of objects this client does not know are passed over.
bool Client_Level::Read_Alias_Message(const uint8_t type, Network_Packet &packet) {
  const int32_t alias = packet.Read_Int32();
  std::vector<int32_t> ids;
  // A clear message carries the alias and no id list, so the list is read only for the other three
  // types.
  if (packet.Has_Error() || (type != MESSAGE_CLEAR_ALIAS && !Read_Ids(packet, ids))) {
    return false;
  }
  // Setting is clearing followed by adding. If an alias holds A and B, then setting C leaves C,
  // assigning C leaves A, B and C, and unassigning B leaves A. Clearing goes on to add an empty
  // list, which does nothing.
  if (type == MESSAGE_SET_ALIAS || type == MESSAGE_CLEAR_ALIAS) {
    Clear_Alias(alias);
  }
  if (type != MESSAGE_UNASSIGN_ALIAS) {
    Add_Ids_To_Alias(alias, ids);
    return true;
  }
  const Client *const client = Client::Instance();
  for (const int32_t id : ids) {
    if (Client_Side_Object *const object = client != nullptr ? client->Find_Object(id) : nullptr) {
      Remove_From_Alias(alias, *object);
    }
  }
  return true;
}

std::map<int32_t, std::vector<int32_t>> Client_Level::Alias_Member_Ids() const {
  std::map<int32_t, std::vector<int32_t>> ids;
  for (const auto &[alias, members] : aliases) {
    for (const Client_Side_Object *const member : members) {
      // The entry is made by the first member, so an alias without members would not appear in the
      // result.
      ids[alias].push_back(member->Network_Id());
    }
  }
  return ids;
}

void Client_Level::Add_Ids_To_Alias(const int32_t alias, const std::vector<int32_t> &ids) {
  const Client *const client = Client::Instance();
  for (const int32_t id : ids) {
    Client_Side_Object *const object = client != nullptr ? client->Find_Object(id) : nullptr;
    // Skipping before Add_To_Alias matters: that call creates the alias, and unknown ids alone
    // must not leave an empty one. Without a client each id counts as unknown.
    if (object == nullptr) {
      std::fprintf(stderr, "quellvane: warning: alias %d names object %d, which this client does not know\n",
                   static_cast<int>(alias), static_cast<int>(id));
      continue;
    }
    Add_To_Alias(alias, *object);
  }
}

void Client_Level::Clear_Alias(const int32_t alias) {
  const auto found = aliases.find(alias);
  // Clearing an alias that does not exist is normal, for instance when a set message names it for
  // the first time.
  if (found == aliases.end()) {
    return;
  }
  // The list is moved out and its entry erased before any reference is given back, so a call that
  // comes back into the level no longer finds these members.
  const std::vector<Client_Side_Object *> members = std::move(found->second);
  aliases.erase(found);
  for (Client_Side_Object *const member : members) {
    member->Release_Back_Reference(this, Alias_Member_Reason(), __LINE__, __FILE__);
  }
}

void Client_Level::Add_To_Alias(const int32_t alias, Client_Side_Object &object) {
  std::vector<Client_Side_Object *> &members = aliases[alias];
  // An object is listed once per alias and takes one back reference for it, which keeps references
  // and list entries equal in number.
  if (std::find(members.begin(), members.end(), &object) == members.end()) {
    members.push_back(&object);
    object.Add_Back_Reference(this, Alias_Member_Reason(), __LINE__, __FILE__);
  }
}

// The last member taking leave takes the alias with it.
void Client_Level::Remove_From_Alias(const int32_t alias, Client_Side_Object &object) {
  const auto found = aliases.find(alias);
  if (found == aliases.end()) {
    return;
  }
  std::vector<Client_Side_Object *> &members = found->second;
  const auto member = std::find(members.begin(), members.end(), &object);
  if (member == members.end()) {
    return;
  }
  members.erase(member);
  // Erasing the entry destroys the list that members refers to, so only the object itself is used
  // after this.
  if (members.empty()) {
    aliases.erase(found);
  }
  // Given back only when the object was really listed; the early returns above keep a reference
  // from being released that this alias never took.
  object.Release_Back_Reference(this, Alias_Member_Reason(), __LINE__, __FILE__);
}

bool Client_Level::Read_Recalculate_Sight(Network_Packet &packet) {
  std::vector<int32_t> ids;
  if (!Read_Ids(packet, ids)) {
    return false;
  }
  const Client *const client = Client::Instance();
  for (const int32_t id : ids) {
    Client_Side_Object *const object = client != nullptr ? client->Find_Object(id) : nullptr;
    void *part = nullptr;
    // Unknown ids and objects without a physical part are passed over, and the message still
    // counts as handled.
    if (object != nullptr && object->Query_Interface(Client_Manifestation::PHYSICAL_OBJECT_ID, &part)) {
      static_cast<Client_Physical_Object *>(part)->Refresh_Sight(nullptr);
    }
  }
  return true;
}
