/*
 * Runs one game level on the server: it owns the players, terrain zones and the single landscape,
 * ticks them, tracks named groups of objects and decides how the game ends. Objects enter through
 * Adopt, whether read from a save or made on a client's request, and leave through Release_Member
 * or the destructor. Aliases and the registered victor are not owned; each is held by a back
 * reference that must be released exactly once. The save writer puts objects before the lines that
 * name them by id, because the reader looks those ids up at once.
 */
#include "players/Server_Level.h"

#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Subordinate_Finder.h"
#include "clientserver/Time_Manager.h"
#include "core/Diagnostic_Trace.h"
#include "core/Keyword_Table.h"
#include "core/Printable_Text.h"
#include "core/Safe_Reference_Reason_Table.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "gameset/Alias_Registry.h"
#include "gameset/CGameTextWindowBlueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Landscape_Blueprint.h"
#include "gameset/Level_Blueprint.h"
#include "gameset/Object_Class_Code.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Terrain_Zone_Blueprint.h"
#include "objects/Corpse_Manager.h"
#include "objects/Object_Kinds.h"
#include "objects/Server_Unit.h"
#include "orders/Collision_Manager.h"
#include "orders/Server_Movable.h"
#include "players/Server_Player.h"
#include "terrain/Server_Landscape.h"
#include "objects/Server_Terrain_Zone.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

// The table is built on the first call and lives until the program ends, so the address handed to
// a manipulator in Add_Save_Keyword_Tables stays valid however long that manipulator keeps it.
const Keyword_Table &Level_Keywords() {
  static const Keyword_Table table = {
      {Server_Level::KEYWORD_LEVEL, "LEVEL"},
      {Server_Level::KEYWORD_END_LEVEL, "END_LEVEL"},
      {Server_Level::KEYWORD_NEXT_UNIQUE_ID, "NEXT_UNIQUE_ID"},
      {Server_Level::KEYWORD_GAME_TIME, "GAME_TIME"},
      {Server_Level::KEYWORD_PLAYER, "PLAYER"},
      {Server_Level::KEYWORD_END_PLAYER, "END_PLAYER"},
      {Server_Level::KEYWORD_TERRAIN_ZONE, "TERRAIN_ZONE"},
      {Server_Level::KEYWORD_END_TERRAIN_ZONE, "END_TERRAIN_ZONE"},
      {Server_Level::KEYWORD_LANDSCAPE, "LANDSCAPE"},
      {Server_Level::KEYWORD_END_LANDSCAPE, "END_LANDSCAPE"},
      {Server_Level::KEYWORD_DIPLOMATIC_STATUS_BETWEEN, "DIPLOMATIC_STATUS_BETWEEN"},
      {Server_Level::KEYWORD_DIPLOMATIC_OFFER, "DIPLOMATIC_OFFER"},
      {Server_Level::KEYWORD_ALIAS, "ALIAS"},
      {Server_Level::KEYWORD_PART_OF_CAMPAIGN, "PART_OF_CAMPAIGN"},
  };
  return table;
}

// Registered once, on first use, and the same number is returned afterwards. Adding and releasing
// a back reference must both pass it, since Release_Safe_Reference compares reasons to tell an
// alias membership from the victor.
int32_t Alias_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Level Alias");
  return reason;
}

int32_t Victor_Reason() {
  static const int32_t reason = Safe_Reference_Reason_Table::Register("Registered Victor");
  return reason;
}

// Returns a reference in all cases: to one of two static strings or to the entry in the status
// table. The test for -1 must come first, because the range test below would also catch it and
// give the other text.
const std::string &Status_Name(const int32_t status) {
  static const std::string invalid = "<Invalid>";
  static const std::string outOfRange = "<Out Of Range>";
  if (status == -1) {
    return invalid;
  }
  if (status < 0 || status >= Game_Set::Diplomatic_Statuses.Count()) {
    return outOfRange;
  }
  return Game_Set::Diplomatic_Statuses.Get(status);
}

// Only the answer matters here; the part pointer is passed because the query needs somewhere to
// write.
bool Is_Player(Server_Side_Object &object) {
  void *part = nullptr;
  return object.Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part);
}

// Whether count entries of that many bits are still unread.
bool Server_Level_Fits(Network_Packet &packet, const int32_t count, const uint32_t entryBits) {
  // The count is checked for sign before it is made unsigned, and the product is taken in 64 bits.
  // With 32-bit entries a count of 134217728 needs 4294967296 bits, which would wrap to 0 in 32
  // bits and pass for any packet. A count of 3 needs 96 unread bits.
  return !packet.Has_Error() && count >= 0 &&
         uint64_t(uint32_t(count)) * entryBits <= packet.Stream().Unread_Bit_Count();
}

}  // namespace

// Both managers are owned by the level and also published as the current ones, so code that asks
// for the current manager reaches those of the level constructed last.
Server_Level::Server_Level(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint), Server_Item_Bearer(networkId, blueprint),
      collisions(std::make_unique<Collision_Manager>()),
      corpses(std::make_unique<Corpse_Manager>(Corpse_Manager::DEFAULT_MAXIMUM_COUNT,
                                               Corpse_Manager::DEFAULT_DECAY_SECONDS)) {
  Collision_Manager::Set_Current(collisions.get());
  Corpse_Manager::Set_Current(corpses.get());
}

// Teardown goes from references to objects: aliases and the victor are let go while the objects
// they point to still exist, then players, zones and finally the landscape are destroyed. Deleting
// players first would leave the alias maps with dangling pointers to release.
Server_Level::~Server_Level() {
  // Remove_Alias erases the entry it is given, so begin() moves on each time and the loop ends.
  while (!aliases.empty()) {
    Remove_Alias(aliases.begin()->first);
  }
  Forget_Victor();
  // The list is moved to a local and emptied before the first delete, so that a call back into the
  // level from a player's destructor, such as Release_Member, does not alter the vector being
  // walked. The zones below are handled the same way.
  const std::vector<Server_Player *> doomedPlayers = std::move(players);
  players.clear();
  for (Server_Player *const player : doomedPlayers) {
    delete player;
  }
  const std::vector<Server_Terrain_Zone *> doomedZones = std::move(terrainZones);
  terrainZones.clear();
  for (Server_Terrain_Zone *const zone : doomedZones) {
    delete zone;
  }
  // The current landscape is cleared only if it is this level's own; another one that has become
  // current since is left in place.
  if (landscape != nullptr && Server_Landscape::Current() == landscape.get()) {
    Server_Landscape::Set_Current(nullptr);
  }
  landscape.reset();
}

// The pointer stored is a Server_Level, so a caller must cast the void pointer back to exactly
// that type, as Adopt does with the parts it asks for.
bool Server_Level::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_LEVEL_ID) {
    *part = this;
    return true;
  }
  return Server_Item_Bearer::Query_Interface(interfaceId, part);
}

// The level's file holds nested blocks written by these other classes, so their keywords have to
// be known to the same parser or writer before the file is worked through.
void Server_Level::Add_Save_Keyword_Tables(Text_File_Manipulator &manipulator) {
  manipulator.Add_Keyword_Table(&Level_Keywords());
  Server_Item_Bearer::Add_Keyword_Table(manipulator);
  Server_Unit::Add_Keyword_Tables(manipulator);
  Server_Persistent::Add_Keyword_Table(manipulator);
  Server_Landscape::Add_Keyword_Tables(manipulator);
  Server_Player::Add_Keyword_Tables(manipulator);
  Server_Terrain_Zone::Add_Keyword_Tables(manipulator);
  Corpse_Manager::Add_Keyword_Table(manipulator);
}

// Takes ownership of a landscape, terrain zone or player, found out by interface query and not by
// its C++ type. True means the level holds the object, including when it held it already; false
// means it was not taken and stays the caller's to dispose of.
bool Server_Level::Adopt(Server_Side_Object *const object) {
  if (object == nullptr) {
    return false;
  }
  void *part = nullptr;
  if (object->Query_Interface(Server_Landscape::SERVER_LANDSCAPE_ID, &part)) {
    return Adopt_Landscape(static_cast<Server_Landscape *>(part));
  }
  if (object->Query_Interface(Server_Terrain_Zone::SERVER_TERRAIN_ZONE_ID, &part)) {
    Server_Terrain_Zone *const zone = static_cast<Server_Terrain_Zone *>(part);
    // The duplicate test keeps each zone in the list once, which matters because the destructor
    // deletes every entry. The same holds for players below.
    if (std::find(terrainZones.begin(), terrainZones.end(), zone) == terrainZones.end()) {
      object->Set_Controller(this);
      terrainZones.push_back(zone);
    }
    return true;
  }
  if (object->Query_Interface(SERVER_PLAYER_ID, &part)) {
    Server_Player *const player = static_cast<Server_Player *>(part);
    if (std::find(players.begin(), players.end(), player) == players.end()) {
      object->Set_Controller(this);
      players.push_back(player);
    }
    return true;
  }
  return false;
}

// A second landscape is refused: the level stands on one map.
bool Server_Level::Adopt_Landscape(Server_Landscape *const newLandscape) {
  // Offering the landscape already held answers true and changes nothing; any other is refused and
  // remains the caller's.
  if (landscape != nullptr) {
    return landscape.get() == newLandscape;
  }
  // Ownership, controller and current landscape are all set before the lakes are applied, so that
  // step runs on a landscape already in place in its level.
  landscape.reset(newLandscape);
  newLandscape->Set_Controller(this);
  Server_Landscape::Set_Current(newLandscape);
  newLandscape->Take_Water_Terrain_From_Lakes();
  return true;
}

// Takes a member out without deleting it, so ownership passes to the caller. An object that is no
// member is ignored. Pointers are compared as Server_Side_Object because the address of a base
// part can differ from that of the whole object.
void Server_Level::Release_Member(Server_Side_Object *const member) {
  std::erase_if(players, [member](Server_Player *player) { return static_cast<Server_Side_Object *>(player) == member; });
  std::erase_if(terrainZones,
                [member](Server_Terrain_Zone *zone) { return static_cast<Server_Side_Object *>(zone) == member; });
  if (landscape != nullptr && static_cast<Server_Side_Object *>(landscape.get()) == member) {
    if (Server_Landscape::Current() == landscape.get()) {
      Server_Landscape::Set_Current(nullptr);
    }
    // Whoever takes it away owns it now.
    static_cast<void>(landscape.release());
  }
}

Server_Terrain_Zone *Server_Level::New_Terrain_Zone(Manifestor_Blueprint *const blueprint, const int32_t networkId) {
  return new Server_Terrain_Zone(networkId, blueprint);
}

// One tick: landscape, then players, then zones, and the routes last, so that tiles changed during
// these updates are checked against moving objects in the same tick.
void Server_Level::Update() {
  if (landscape != nullptr) {
    landscape->Update();
  }
  // By index: an update may add players or zones, never remove them.
  for (size_t i = 0; i < players.size(); ++i) {
    if (players[i]->Disable_Count() == 0) {
      players[i]->Update();
    }
  }
  for (size_t i = 0; i < terrainZones.size(); ++i) {
    if (terrainZones[i]->Disable_Count() == 0) {
      terrainZones[i]->Update();
    }
  }
  Check_Moving_Routes();
}

// A movable that answers true may have changed its route or the list (its
// instructor re-routes or stops it), so the walk starts again; each one
// answers true at most once per server time, which ends the walk. The
// tiles are the server's, which the movables test their routes on.
void Server_Level::Check_Moving_Routes() {
  Server_Landscape *const tiles = Server_Landscape::Current();
  if (tiles == nullptr || tiles->Changed_Tiles().empty()) {
    return;
  }
  // Copied, so that every movable is tested against the same tiles even if the landscape's own
  // list changes while the walk is under way.
  const std::vector<Landscape_Tile *> changed = tiles->Changed_Tiles();
  for (Moving_Link *link = movingMovables.First(); link != nullptr;) {
    // After a true answer the current link may no longer be in the list, so its successor must not
    // be asked for; going back to First avoids touching it.
    link = link->owner->Check_Route_Obstruction(changed) ? movingMovables.First() : movingMovables.Next(*link);
  }
  tiles->Clear_Changed_Tiles();
}

// Not called from Update: the caller drives collisions separately with its own game time, and
// collisions are worked out before positions are advanced.
void Server_Level::Update_Collisions(const float gameTime) {
  collisions->Update(gameTime);
  collisions->Update_Positions(gameTime);
}

// The latest registration wins, as the former victor is released first. The level ends at once
// only if its blueprint accepts the object under the immediate criterion; otherwise the victor is
// kept and judged in Report_Victory. Null is ignored and leaves the former victor standing.
void Server_Level::Register_Victor(Server_Side_Object *const object) {
  if (object == nullptr) {
    return;
  }
  Forget_Victor();
  registeredVictor = object;
  object->Add_Back_Reference(this, Victor_Reason(), __LINE__, __FILE__);
  const Level_Blueprint *const blueprint = dynamic_cast<Level_Blueprint *>(Blueprint());
  if (blueprint != nullptr && blueprint->Victor_Criterion_Immediate(*object)) {
    Terminate();
  }
}

// The member is cleared before the reference is released, so a call back into the level during the
// release finds no victor and cannot release it twice.
void Server_Level::Forget_Victor() {
  if (registeredVictor != nullptr) {
    Server_Side_Object *const victor = registeredVictor;
    registeredVictor = nullptr;
    victor->Release_Back_Reference(this, Victor_Reason(), __LINE__, __FILE__);
  }
}

// The level is never destroyed by its termination: the clock stops, so no
// further tick runs, and objects and clients stay as they are.
void Server_Level::Remove() {
  Time_Manager::Server_Clock().Pause();
  Report_Victory();
}

// Builds the closing text in one of three ways. Without a registered victor the blueprint picks
// among the players; with one that meets the final criterion, or with no level blueprint to ask,
// that object is named. A registered victor that fails the final criterion adds no text of its
// own, leaving just the closing words.
void Server_Level::Report_Victory() {
  const Level_Blueprint *const blueprint = dynamic_cast<Level_Blueprint *>(Blueprint());
  std::string text;
  if (registeredVictor == nullptr) {
    const std::vector<Server_Side_Object *> candidates(players.begin(), players.end());
    Server_Side_Object *const graded =
        blueprint != nullptr ? blueprint->Select_Victorious_Player(candidates) : nullptr;
    text = graded != nullptr ? "Player '" + graded->Name() + "' is victorious!"
                             : " There is no victor, this level was not satisfied by any player!";
  } else if (blueprint == nullptr || blueprint->Victor_Criterion_Final(*registeredVictor)) {
    if (Is_Player(*registeredVictor)) {
      text = "Player '" + registeredVictor->Name() + "' is victorious!";
    } else {
      // A victor that is not itself a player is credited to its controller; with no controller the
      // player's name is left empty.
      const Server_Side_Object *const controller = registeredVictor->Controller();
      text = "'" + registeredVictor->Name() + "' is victorious for Player '" +
             (controller != nullptr ? controller->Name() : std::string()) + "'!";
    }
  }
  resultText = text + " Game Over. Press Enter.";
  Diagnostic_Trace("%s\n", resultText.c_str());
}

// Raises the events that depend on how many players are left. With two players, the first
// termination leaves one and raises the last-standing event for the other; the second leaves none
// and raises the all-terminated event with no object. Terminated players stay in the players list
// and are only marked in the eliminated set.
void Server_Level::Player_Terminated(Server_Player *const player) {
  if (player == nullptr) {
    return;
  }
  eliminated.insert(player);
  const int32_t remaining = Players_Remaining();
  if (remaining == 1) {
    const auto survivor =
        std::find_if(players.begin(), players.end(), [this](Server_Player *p) { return eliminated.count(p) == 0; });
    if (survivor != players.end()) {
      Raise_Event(EVENT_ON_LAST_PLAYER_STANDING, *survivor);
    }
  } else if (remaining == 0) {
    Raise_Event(EVENT_ON_ALL_PLAYERS_TERMINATED, nullptr);
  }
}

int32_t Server_Level::Take_Network_Id() {
  // At the largest value the counter stays put, since adding one would overflow a signed integer,
  // which is undefined. Ids are unique only up to that point.
  if (nextNetworkId == std::numeric_limits<int32_t>::max()) {
    Diagnostic_Trace("The level has given its last network id, %d; it is given again\n", nextNetworkId);
    return nextNetworkId;
  }
  return nextNetworkId++;
}

// A subtraction of two sizes, so it is right only while each eliminated player is also still in
// the players list.
int32_t Server_Level::Players_Remaining() const {
  return static_cast<int32_t>(players.size()) - static_cast<int32_t>(eliminated.size());
}

void Server_Level::Add_To_Alias(const int32_t alias, Server_Side_Object *const object) {
  if (object == nullptr) {
    return;
  }
  auto &members = aliases[alias];
  // The object is keyed by its network id, and emplace refuses an id already present. The back
  // reference is taken only on a real insertion, which keeps one reference for each membership.
  if (members.emplace(object->Network_Id(), object).second) {
    object->Add_Back_Reference(this, Alias_Reason(), __LINE__, __FILE__);
  }
}

void Server_Level::Remove_From_Alias(const int32_t alias, Server_Side_Object *const object) {
  const auto entry = aliases.find(alias);
  if (entry == aliases.end() || object == nullptr) {
    return;
  }
  const auto member = entry->second.find(object->Network_Id());
  // The pointer is compared as well as the id, so an object that merely shares the number does not
  // remove the real member or release a reference it does not hold.
  if (member == entry->second.end() || member->second != object) {
    return;
  }
  entry->second.erase(member);
  // An alias goes away with its last member, so Find_Alias answers null for it and not an empty
  // map.
  if (entry->second.empty()) {
    aliases.erase(entry);
  }
  object->Release_Back_Reference(this, Alias_Reason(), __LINE__, __FILE__);
}

void Server_Level::Remove_Alias(const int32_t alias) {
  const auto entry = aliases.find(alias);
  if (entry == aliases.end()) {
    return;
  }
  // The members are moved out and the entry erased before any reference is released. Should a
  // release lead back into the level, it finds the alias gone, and the walk over the local map is
  // not disturbed.
  const std::map<int32_t, Server_Side_Object *> members = std::move(entry->second);
  aliases.erase(entry);
  for (const auto &member : members) {
    member.second->Release_Back_Reference(this, Alias_Reason(), __LINE__, __FILE__);
  }
}

// The map belongs to the level; the pointer holds only until the alias loses its last member or is
// removed.
const std::map<int32_t, Server_Side_Object *> *Server_Level::Find_Alias(const int32_t alias) const {
  const auto entry = aliases.find(alias);
  return entry != aliases.end() ? &entry->second : nullptr;
}

// Drops what the level holds on a target, one reference per call. An object in two aliases has two
// back references and so takes two calls. Whatever matches neither the victor nor an alias goes to
// the base class.
bool Server_Level::Release_Safe_Reference(Safe_Reference_Target *const target, const int32_t reason) {
  if (reason == Victor_Reason() && registeredVictor != nullptr &&
      static_cast<Safe_Reference_Target *>(registeredVictor) == target) {
    Forget_Victor();
    return true;
  }
  if (reason == Alias_Reason()) {
    for (auto &[alias, members] : aliases) {
      for (const auto &member : members) {
        if (static_cast<Safe_Reference_Target *>(member.second) == target) {
          // The erase invalidates the iterators of both loops when the member or its alias goes,
          // so the function must return straight away and not continue the walk.
          Remove_From_Alias(alias, member.second);
          return true;
        }
      }
    }
  }
  return Server_Item_Bearer::Release_Safe_Reference(target, reason);
}

// Anything other than a level blueprint is ignored, null included, so the present blueprint cannot
// be cleared through here.
void Server_Level::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  if (dynamic_cast<Level_Blueprint *>(newBlueprint) != nullptr) {
    Store_Item_Blueprint(newBlueprint);
    Server_Manifestation::Set_Blueprint(newBlueprint);
  }
}

bool Server_Level::Handle_Message(const uint8_t code, Network_Packet &packet, Server_Side_Object *const sender) {
  switch (code) {
    case REQUEST_SET_ALIAS:
      return Set_Alias_Request(packet);
    case REQUEST_NEW_TERRAIN_ZONE:
      return New_Terrain_Zone_Request(packet);
    default:
      return Server_Item_Bearer::Handle_Message(code, packet, sender);
  }
}

// A request refused for its sender is read to its end all the same, so
// that the rest of its frame still counts.
bool Server_Level::Skip_Refused_Message(const uint8_t code, Network_Packet &packet) {
  int32_t number = 0;
  switch (code) {
    case REQUEST_SET_ALIAS: {
      std::vector<int32_t> ids;
      return Read_Set_Alias(packet, number, ids);
    }
    case REQUEST_NEW_TERRAIN_ZONE: {
      std::string name;
      return Read_New_Terrain_Zone(packet, number, name);
    }
    default:
      return Server_Item_Bearer::Skip_Refused_Message(code, packet);
  }
}

bool Server_Level::Read_Set_Alias(Network_Packet &packet, int32_t &alias, std::vector<int32_t> &ids) {
  alias = packet.Read_Int32();
  const int32_t count = packet.Read_Int32();
  // Checked before the resize, so a count the packet cannot hold does not cause a huge allocation.
  if (!Server_Level_Fits(packet, count, 32)) {
    return false;
  }
  ids.resize(static_cast<size_t>(count));
  for (int32_t &id : ids) {
    id = packet.Read_Int32();
  }
  return !packet.Has_Error();
}

bool Server_Level::Read_New_Terrain_Zone(Network_Packet &packet, int32_t &blueprintId, std::string &name) {
  blueprintId = packet.Read_Int32();
  packet.Read_String(name);
  return !packet.Has_Error();
}

// The ids are echoed as read, known or not, so the client learns which of
// its ids the alias kept. An alias the game set does not declare is read
// past and left alone: it could not be replicated or saved by name.
bool Server_Level::Set_Alias_Request(Network_Packet &packet) {
  int32_t alias = 0;
  std::vector<int32_t> ids;
  // False is kept for a packet that could not be read. An undeclared alias was read in full and so
  // returns true.
  if (!Read_Set_Alias(packet, alias, ids)) {
    return false;
  }
  if (alias < 0 || alias >= Alias_Registry::Names().Count()) {
    Diagnostic_Trace("Alias %d of a request to the level is not declared\n", alias);
    return true;
  }
  // Room for the ids is added on top of the usual capacity at four bytes each: 100 ids add 400
  // bytes.
  Network_Packet reply(Network_Packet::MESSAGE_CAPACITY + static_cast<uint32_t>(ids.size()) * 4);
  reply.Write_Bytes(&REQUEST_SET_ALIAS, 1);
  reply.Write_Int32(alias);
  reply.Write_Int32(static_cast<int32_t>(ids.size()));
  // The request replaces the alias and does not extend it, so a list of no ids simply removes it.
  Remove_Alias(alias);
  const Server *const server = Server::Instance();
  for (const int32_t id : ids) {
    reply.Write_Int32(id);
    Server_Side_Object *const object = server != nullptr ? server->Find_Object(id) : nullptr;
    if (object != nullptr) {
      Add_To_Alias(alias, object);
    }
  }
  Send_Packet(reply);
  return true;
}

// The id is taken before the blueprint is looked at, so that the ids given
// out stay the same whether or not the zone could be made.
bool Server_Level::New_Terrain_Zone_Request(Network_Packet &packet) {
  int32_t blueprintId = 0;
  std::string name;
  if (!Read_New_Terrain_Zone(packet, blueprintId, name)) {
    return false;
  }
  const int32_t networkId = Take_Network_Id();
  const Game_Set *const gameSet = Game_Set::Get_Current();
  Terrain_Zone_Blueprint *const blueprint =
      gameSet != nullptr ? dynamic_cast<Terrain_Zone_Blueprint *>(gameSet->Get_Blueprint(blueprintId)) : nullptr;
  if (blueprint == nullptr) {
    Diagnostic_Trace("Blueprint %d of a new terrain zone is no terrain zone\n", blueprintId);
    return true;
  }
  Server_Terrain_Zone *const zone = New_Terrain_Zone(blueprint, networkId);
  zone->Set_Name(name);
  // Adopted before being announced, so the zone already has its controller and its owner when the
  // server tells others of it.
  Adopt(zone);
  if (Server *const server = Server::Instance()) {
    server->Announce_Object(*zone);
  }
  return true;
}

// Writes the level's state in a fixed order with no field names, so the receiving reader must take
// the same fields in the same order. The base class's part comes last.
void Server_Level::Write_Creation_State(Network_Packet &packet) {
  packet.Write_Float(Time_Manager::Server_Clock().Current_Time());
  // Chosen at the first call and kept, so a later change of the game set's restart path has no
  // effect on a level that already has a name.
  if (restartFileName.empty()) {
    // A restart button of the game set names the level a restart loads.
    const std::wstring &chosen = CGameTextWindowBlueprint::Restart_Level_Path;
    restartFileName = !chosen.empty() ? chosen : levelFileName;
  }
  packet.Write_Wide_String(levelFileName);
  packet.Write_Wide_String(restartFileName);
  const uint8_t campaign = partOfCampaign ? 1 : 0;
  packet.Write_Bytes(&campaign, 1);
  if (partOfCampaign) {
    packet.Write_Wide_String(campaignName);
  }
  // The extra one is the landscape's id, which follows the player ids and is 0 when there is none.
  // Three players give a count of 4.
  packet.Write_Int32(static_cast<int32_t>(players.size()) + 1);
  for (const Server_Player *const player : players) {
    packet.Write_Int32(player->Network_Id());
  }
  packet.Write_Int32(landscape != nullptr ? landscape->Network_Id() : 0);
  // Each ordered pair of different players gets a status and an offer, with no ids, so the meaning
  // rests on the order of the players sent above. Three players give 6 pairs and 12 numbers.
  for (Server_Player *const from : players) {
    for (Server_Player *const to : players) {
      if (from != to) {
        packet.Write_Int32(from->Get_Diplomatic_Status(to));
        packet.Write_Int32(from->Get_Diplomatic_Offer(to));
      }
    }
  }
  // The count goes ahead of the entries, so the aliases are walked twice. Both passes must leave
  // out the same server-only ones, or the count would not match what follows.
  int32_t replicated = 0;
  for (const auto &entry : aliases) {
    replicated += Alias_Registry::Get_Visibility(entry.first) != Item_Declaration_Registry::SERVER_ONLY ? 1 : 0;
  }
  packet.Write_Int32(replicated);
  const int32_t aliasCount = Alias_Registry::Names().Count();
  for (const auto &[alias, members] : aliases) {
    if (Alias_Registry::Get_Visibility(alias) == Item_Declaration_Registry::SERVER_ONLY) {
      continue;
    }
    packet.Write_Ranged(alias, 0, aliasCount);
    const int32_t memberCount = static_cast<int32_t>(members.size());
    packet.Write_Bytes(&memberCount, 4);
    for (const auto &member : members) {
      packet.Write_Int32(member.first);
    }
  }
  Server_Item_Bearer::Write_Creation_State(packet);
}

// Handles one keyword of the level's block and tells whether it was known. Anything else is
// offered to the base class first and to the corpse manager only if that refuses it.
bool Server_Level::Read_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case KEYWORD_GAME_TIME: {
      float seconds = 0.0f;
      parser.Read_Float(seconds, CONSUME);
      Time_Manager::Server_Clock().Set_Time(seconds);
      return true;
    }
    case KEYWORD_PLAYER:
      Read_Player(parser);
      return true;
    case KEYWORD_TERRAIN_ZONE:
      Read_Terrain_Zone(parser);
      return true;
    case KEYWORD_LANDSCAPE:
      Read_Landscape(parser);
      return true;
    case KEYWORD_DIPLOMATIC_STATUS_BETWEEN:
      Read_Diplomacy(parser, false);
      return true;
    case KEYWORD_DIPLOMATIC_OFFER:
      Read_Diplomacy(parser, true);
      return true;
    case KEYWORD_ALIAS:
      Read_Alias(parser);
      return true;
    case KEYWORD_PART_OF_CAMPAIGN:
      partOfCampaign = true;
      parser.Read_Quoted_Wide_String(campaignName, CONSUME);
      return true;
    case KEYWORD_NEXT_UNIQUE_ID:
      // Recomputed from the objects read.
      return true;
    default:
      return Server_Item_Bearer::Read_Keyword(parser) || corpses->Read(parser);
  }
}

// Describes to Read_Child how a player block opens and closes, which interface its object must
// answer to and how to make it. The found flag, not the blueprint pointer, decides whether an
// object is made. Zones and the landscape are read by the same pattern.
void Server_Level::Read_Player(Text_File_Parser &parser) {
  Child_Kind kind{KEYWORD_PLAYER, KEYWORD_END_PLAYER, SERVER_PLAYER_ID, nullptr};
  kind.make = [](const int32_t id, const std::string &blueprintName, bool &found) -> Server_Persistent * {
    Player_Blueprint *const blueprint = Find_Kind_Blueprint<Player_Blueprint>(blueprintName, found);
    return found ? new Server_Player(id, blueprint) : nullptr;
  };
  Read_Child(parser, kind);
}

void Server_Level::Read_Terrain_Zone(Text_File_Parser &parser) {
  Child_Kind kind{KEYWORD_TERRAIN_ZONE, KEYWORD_END_TERRAIN_ZONE, Server_Terrain_Zone::SERVER_TERRAIN_ZONE_ID, nullptr};
  kind.make = [](const int32_t id, const std::string &blueprintName, bool &found) -> Server_Persistent * {
    Terrain_Zone_Blueprint *const blueprint = Find_Kind_Blueprint<Terrain_Zone_Blueprint>(blueprintName, found);
    return found ? new Server_Terrain_Zone(id, blueprint) : nullptr;
  };
  Read_Child(parser, kind);
}

// The writer gives no blueprint name: the reader then takes the game set's
// first landscape. A second block is passed over unread: loading its map
// would replace the ground under the first, which the level keeps.
void Server_Level::Read_Landscape(Text_File_Parser &parser) {
  if (landscape != nullptr) {
    const std::string located = parser.Get_Located_Line();
    // The precision cuts the line ending off the quoted line: in "abc\r\n" the last other
    // character is at 2, so 3 are printed. For a line of nothing but line ends the search gives
    // npos, and adding one wraps to 0, so nothing is printed.
    std::fprintf(stderr, "quellvane: warning: %.*s : a second LANDSCAPE block is refused; the level keeps the map %s\n",
                 static_cast<int>(located.find_last_not_of("\r\n") + 1), located.c_str(),
                 Printable_Text(landscape->Scenario_Name()).c_str());
    parser.Skip_To_Keyword(KEYWORD_END_LANDSCAPE);
    return;
  }
  Child_Kind kind{KEYWORD_LANDSCAPE, KEYWORD_END_LANDSCAPE, Server_Landscape::SERVER_LANDSCAPE_ID, nullptr};
  kind.make = [](const int32_t id, const std::string &blueprintName, bool &found) -> Server_Persistent * {
    Landscape_Blueprint *const blueprint = Find_Kind_Blueprint<Landscape_Blueprint>(blueprintName, found);
    return found ? new Server_Landscape(id, blueprint) : nullptr;
  };
  Read_Child(parser, kind);
}

// A linear search that answers null for an unknown id; Read_Diplomacy relies on that to drop lines
// about players not read.
Server_Player *Server_Level::Find_Player(const int32_t networkId) const {
  const auto found = std::find_if(players.begin(), players.end(),
                                  [networkId](const Server_Player *player) { return player->Network_Id() == networkId; });
  return found != players.end() ? *found : nullptr;
}

void Server_Level::Read_Diplomacy(Text_File_Parser &parser, const bool offer) {
  int32_t firstId = 0;
  int32_t secondId = 0;
  std::string name;
  // All three values are taken from the line before any is judged, so a line that is dropped is
  // still consumed. Both players must have been read by then, which is why the writer puts these
  // lines after the player blocks.
  parser.Read_Int(firstId, CONSUME);
  parser.Read_Int(secondId, CONSUME);
  parser.Read_Quoted_String(name, CONSUME);
  Server_Player *const first = Find_Player(firstId);
  Server_Player *const second = Find_Player(secondId);
  const int32_t status = Game_Set::Diplomatic_Statuses.Find(name, true);
  if (first == nullptr || second == nullptr || first == second || status < 0) {
    return;
  }
  if (offer) {
    first->Set_Diplomatic_Offer(second, status);
  } else {
    first->Set_Diplomatic_Status(second, status);
  }
}

// The objects exist already: ALIAS lines follow every object block.
void Server_Level::Read_Alias(Text_File_Parser &parser) {
  std::string name;
  int32_t count = 0;
  parser.Read_Quoted_String(name, CONSUME);
  parser.Read_Int(count, CONSUME);
  const int32_t alias = Alias_Registry::Names().Find(name, true);
  // The ids stand on the line itself: a count past them is no alias of
  // this file's writing.
  if (!Line_Holds(parser, "ALIAS", count, 1, "ids")) {
    return;
  }
  const Server *const server = Server::Instance();
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    parser.Read_Int(id, CONSUME);
    Server_Side_Object *const object = server != nullptr ? server->Find_Object(id) : nullptr;
    // With an unknown alias name or object the id is still read and only the adding is skipped, so
    // the parser ends up past the whole list either way.
    if (alias >= 0 && object != nullptr) {
      Add_To_Alias(alias, object);
    }
  }
}

// The landscape must exist; Write_Block tests for it. The END line is written before the result is
// returned, so the block is closed even on failure.
bool Server_Level::Write_Landscape(Text_File_Writer &writer) {
  writer.Write_Indented_Keyword(KEYWORD_LANDSCAPE, NO_LINE_END);
  writer.Write_Int(landscape->Network_Id(), BLANK_LINE_END);
  writer.Indent();
  const bool written = landscape->Write_Block(writer);
  writer.Unindent();
  writer.Write_Indented_Keyword(KEYWORD_END_LANDSCAPE, NO_LINE_END);
  writer.Write_Int(landscape->Network_Id(), BLANK_LINE_END);
  return written;
}

bool Server_Level::Write_Players(Text_File_Writer &writer) {
  for (Server_Player *const player : players) {
    writer.Write_Indented_Keyword(KEYWORD_PLAYER, NO_LINE_END);
    writer.Write_Int(player->Network_Id(), NO_LINE_END);
    writer.Write_Quoted_String(player->Blueprint_Name(), LINE_END);
    writer.Indent();
    const bool written = player->Write_Block(writer);
    writer.Unindent();
    writer.Write_Indented_Keyword(KEYWORD_END_PLAYER, NO_LINE_END);
    writer.Write_Int(player->Network_Id(), BLANK_LINE_END);
    // Tested only after the END line is out. The players after a failed one are not written.
    if (!written) {
      return false;
    }
  }
  return true;
}

// A status is written once per pair, taken from the player earlier in the list, while offers have
// a direction and are written for each side that has one. Three players give 3 status lines and at
// most 6 offers; an offer of -1 means none and gets no line.
void Server_Level::Write_Diplomacy(Text_File_Writer &writer) {
  for (size_t i = 0; i < players.size(); ++i) {
    for (size_t j = i + 1; j < players.size(); ++j) {
      writer.Write_Indented_Keyword(KEYWORD_DIPLOMATIC_STATUS_BETWEEN, NO_LINE_END);
      writer.Write_Int(players[i]->Network_Id(), NO_LINE_END);
      writer.Write_Int(players[j]->Network_Id(), NO_LINE_END);
      writer.Write_Quoted_String(Status_Name(players[i]->Get_Diplomatic_Status(players[j])), LINE_END);
    }
  }
  for (Server_Player *const from : players) {
    for (Server_Player *const to : players) {
      const int32_t offer = from != to ? from->Get_Diplomatic_Offer(to) : -1;
      if (offer == -1) {
        continue;
      }
      writer.Write_Indented_Keyword(KEYWORD_DIPLOMATIC_OFFER, NO_LINE_END);
      writer.Write_Int(from->Network_Id(), NO_LINE_END);
      writer.Write_Int(to->Network_Id(), NO_LINE_END);
      writer.Write_Quoted_String(Status_Name(offer), LINE_END);
    }
  }
}

// Follows the same pattern as Write_Players: the failed zone's block is closed, and the zones
// after it are left out.
bool Server_Level::Write_Terrain_Zones(Text_File_Writer &writer) {
  for (Server_Terrain_Zone *const zone : terrainZones) {
    writer.Write_Indented_Keyword(KEYWORD_TERRAIN_ZONE, NO_LINE_END);
    writer.Write_Int(zone->Network_Id(), NO_LINE_END);
    writer.Write_Quoted_String(zone->Blueprint_Name(), LINE_END);
    writer.Indent();
    const bool written = zone->Write_Block(writer);
    writer.Unindent();
    writer.Write_Indented_Keyword(KEYWORD_END_TERRAIN_ZONE, NO_LINE_END);
    writer.Write_Int(zone->Network_Id(), BLANK_LINE_END);
    if (!written) {
      return false;
    }
  }
  return true;
}

// Splits each alias over as many lines as needed, every line repeating the name and giving its own
// count. If the limit were 10, an alias of 25 ids would take lines of 10, 10 and 5. The ids come
// out in ascending order because the map is keyed by them.
void Server_Level::Write_Aliases(Text_File_Writer &writer) {
  for (const auto &[alias, members] : aliases) {
    std::vector<int32_t> ids;
    for (const auto &member : members) {
      ids.push_back(member.first);
    }
    for (size_t first = 0; first < ids.size(); first += ALIAS_IDS_PER_LINE) {
      const size_t count = std::min<size_t>(ALIAS_IDS_PER_LINE, ids.size() - first);
      writer.Write_Keyword_Quoted(KEYWORD_ALIAS, Alias_Registry::Names().Get(alias), NO_LINE_END);
      writer.Write_Int(static_cast<int32_t>(count), NO_LINE_END);
      for (size_t i = 0; i < count; ++i) {
        writer.Write_Int(ids[first + i], i + 1 == count ? LINE_END : NO_LINE_END);
      }
    }
  }
}

// A block that fails still ends with its END line, so that what was written
// reads back; the failure is reported, never a save announced as whole.
bool Server_Level::Write_Block(Text_File_Writer &writer) {
  Write_Item_Lines(writer);
  writer.Write_Keyword_Quoted(KEYWORD_NAME, Name(), LINE_END);
  writer.Write_Indented_Keyword(KEYWORD_NEXT_UNIQUE_ID, NO_LINE_END);
  writer.Write_Int(nextNetworkId, BLANK_LINE_END);
  // A failed landscape ends the save here, whereas failed players let the rest be written and only
  // turn the result to false.
  if (landscape != nullptr && !Write_Landscape(writer)) {
    return false;
  }
  bool whole = Write_Players(writer);
  Write_Diplomacy(writer);
  writer.Write_Newline();
  // The call stands on the left of the &&, so the zones are written even if the players failed;
  // the other way round they would be skipped.
  whole = Write_Terrain_Zones(writer) && whole;
  corpses->Write(writer);
  writer.Write_Newline();
  // Aliases come last because Read_Alias looks each id up among objects that must already have
  // been read.
  Write_Aliases(writer);
  writer.Write_Newline();
  return whole;
}

// Collects the level's objects that match the filter and tells whether there were any. Players and
// zones are judged directly; classes between none and player are passed to each player to search
// what it owns, unless the filter asks for the immediate level only. A disabled or terminated
// level yields nothing.
bool Server_Level::Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) {
  if (Is_Disabled() || Is_Terminated()) {
    return false;
  }
  const int32_t objectClass = filter.Object_Class();
  bool found = false;
  if (objectClass == OBJECT_CLASS_PLAYER) {
    // A player's own search only reaches what it owns, so the level judges
    // its players itself.
    for (Server_Player *const player : players) {
      // The call is qualified to reach the base test and not the player's own override. It stands
      // left of the || so that it runs for every player; with found first, the search would stop
      // adding results after the first match.
      found = player->Server_Side_Object::Finder_Filter(filter, results) || found;
    }
  } else if (objectClass == OBJECT_CLASS_TERRAIN_ZONE) {
    for (Server_Terrain_Zone *const zone : terrainZones) {
      found = zone->Finder_Filter(filter, results) || found;
    }
  } else if (objectClass > OBJECT_CLASS_NONE && objectClass < OBJECT_CLASS_PLAYER && !filter.Immediate_Level()) {
    for (Server_Player *const player : players) {
      found = player->Finder_Filter(filter, results) || found;
    }
  }
  return found;
}
