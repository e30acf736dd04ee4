/*
 * Carries a level through its life for both halves of the game: it loads the game set, reads the
 * level, updates it each tick, saves it and deletes it, and on the client it chooses the local
 * player and keeps the minimap, sight and corpses going. The server's level is owned here, while
 * the client's is a replica noted by Take_Level and belongs to the client. Either may be absent,
 * and the methods then do nothing or return an empty answer. The game set has to be loaded before
 * a level block is read, and Take_Level has to see the level's replica before a local player can
 * be chosen. News for the application goes out through optional callbacks, each tested before it
 * is called.
 */
#include "players/Game_World.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Minimap.h"
#include "clientserver/Reaction_Services.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Manifestation.h"
#include "clientserver/Time_Manager.h"
#include "core/CStringTable.h"
#include "core/Report_Error.h"
#include "gameset/Camera_Path_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Manifestor_Blueprint.h"
#include "gameset/Marker_Blueprint.h"
#include "objects/Client_Character.h"
#include "objects/Corpse_Manager.h"
#include "objects/Client_Missile_Trajectory.h"
#include "objects/Client_Physical_Object.h"
#include "objects/Idle_Animation_Schedule.h"
#include "objects/Server_Marker.h"
#include "objects/Server_Missile.h"
#include "objects/Server_Physical_Object.h"
#include "objects/Sight_Proximity.h"
#include "orders/Path_Request_Queue.h"
#include "players/CUserProfileManager.h"
#include "players/Client_Level.h"
#include "players/Client_Player.h"
#include "players/Level_File.h"
#include "players/Pending_Group_Moves.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"
#include "players/Server_Settlement.h"
#include "players/User_Profile.h"
#include "players/World_Check.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "terrain/Server_Landscape.h"
#include "objects/Server_Terrain_Zone.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cwctype>
#include <map>

Game_World::Game_World() = default;

// Goes through Delete_Level because the planned group moves live in a shared instance, which would
// outlast the level if only the members were destroyed.
Game_World::~Game_World() { Delete_Level(); }

// Group moves still planned were for the level's objects.
void Game_World::Delete_Level() {
  Pending_Group_Moves::Instance().Clear();
  level.reset();
}

// Newest first: what an object holds or owns came after it, and must leave
// its holder before the holder goes.
void Game_World::Delete_Client_Objects(Client &client) {
  Client_Missile_Trajectory::Clear_Flights();
  // The ids are gathered before anything is deleted, as the walk needs the present object to find
  // the next. Each id is then looked up again, because deleting one object may already have taken
  // another with it. Replicas 3, 7 and 12 go in the order 12, 7, 3.
  std::vector<int32_t> ids;
  for (Client_Side_Object *object = client.First_Object(); object != nullptr;
       object = client.Next_Object(object->Network_Id())) {
    ids.push_back(object->Network_Id());
  }
  for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
    if (Client_Side_Object *const object = client.Find_Object(*id)) {
      client.Delete_Object(object);
    }
  }
}

// Each body refreshes what it sees in its own phase, one phase a tick.
void Game_World::Tick_Level() {
  // Planned moves run before the level updates, so what they change is seen by the objects in the
  // same tick.
  Pending_Group_Moves::Instance().Run();
  if (level != nullptr) {
    level->Update();
  }
  // Moved on last, so the whole update of a tick works with one phase. It advances even when there
  // is no level.
  Sight_Proximity::Advance_Phase();
}

void Game_World::Update_Idle_Animations() { Idle_Animation_Schedule::Instance().Update_Idle_Animations(); }

void Game_World::Finish_Level_Load() {
  if (level == nullptr) {
    return;
  }
  // Indexes the sight of what was loaded, once the level is complete. Each player's members are
  // taken in turn, and a settlement also passes on the members it holds itself.
  for (Server_Player *const player : level->Players()) {
    for (const auto &member : player->Members()) {
      Sight_Proximity::Index_Loaded(*member.second);
      if (const auto *const settlement = dynamic_cast<const Server_Settlement *>(member.second)) {
        settlement->For_Each_Member(Sight_Proximity::Index_Loaded);
      }
    }
  }
}

// Without it no timed move ends, and no unit arrives.
void Game_World::Update_Level_Collisions(const float gameTime) {
  if (level != nullptr) {
    level->Update_Collisions(gameTime);
  }
}

int32_t Game_World::Run_Path_Requests(const int32_t budget) { return Path_Request_Queue::Instance().Run(budget); }

// Decides by interface and not by class name: missiles and terrain zones are hidden always,
// markers depending on their blueprint, and everything else is shown.
bool Game_World::Is_Hidden_From_Clients(Server_Side_Object &object) {
  void *part = nullptr;
  if (object.Query_Interface(Server_Missile::SERVER_MISSILE_ID, &part) ||
      object.Query_Interface(Server_Terrain_Zone::SERVER_TERRAIN_ZONE_ID, &part)) {
    return true;
  }
  if (object.Query_Interface(Server_Marker::SERVER_MARKER_ID, &part)) {
    const auto *const marker = static_cast<Server_Marker *>(part);
    const auto *const blueprint = dynamic_cast<const Marker_Blueprint *>(marker->Blueprint());
    // A marker without a marker blueprint counts as hidden, since nothing says that it should be
    // sent.
    return blueprint == nullptr || !blueprint->Get_Sent_To_Clients();
  }
  return false;
}

int32_t Game_World::Blueprint_Count() {
  return Game_Set::Get_Current() != nullptr ? Game_Set::Get_Current()->Get_Blueprint_Count() : 0;
}

int32_t Game_World::Blueprint_Index(Server_Side_Object &object) {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Manifestation::SERVER_MANIFESTATION_ID, &part)) {
    return 0;
  }
  const Manifestor_Blueprint *const blueprint = static_cast<Server_Manifestation *>(part)->Blueprint();
  // The id is held between zero and the number of blueprints. With 200 blueprints an id of 250
  // gives 200 and an id of -1 gives 0. Zero is also the answer for an object without a
  // manifestation or a blueprint, and for any object while no game set is loaded.
  return blueprint != nullptr ? std::clamp(blueprint->Get_Id(), 0, Blueprint_Count()) : 0;
}

bool Game_World::Load_Game_Set(const std::string &path, std::string &failure) {
  // Before the game set: a block of a kind nobody added would be passed over.
  if (!World_Check::Passes(failure)) {
    return false;
  }
  // On success the failure text is left as it was, so the caller should go by the return value and
  // not by whether the text is empty.
  if (Game_Set::Load_Or_Reuse(path)) {
    return true;
  }
  failure = Game_Set::Get_Load_Error();
  return false;
}

std::string Game_World::Game_Set_Path() {
  return Game_Set::Get_Current() != nullptr ? Game_Set::Get_Current()->Get_Root_File_Path() : std::string();
}

void Game_World::Add_Level_Keyword_Tables(Text_File_Manipulator &manipulator) {
  Server_Level::Add_Save_Keyword_Tables(manipulator);
}

bool Game_World::Read_Level_Block(Save_Game_Parser &parser, const int32_t networkId, const std::string &blueprintName,
                                  Level_Load_Failure &failure) {
  // The switches of an earlier game name ids this one may reuse.
  Server_Physical_Object::Saved_Replica_Switches() = {};
  // The assignment frees a former level only after the new one has been read, so both exist for a
  // while unless Delete_Level was called before. If reading fails the world is left without a
  // level, and the former one is gone too.
  level = Level_File::Read_Level_Block(parser, networkId, blueprintName, failure);
  return level != nullptr;
}

bool Game_World::Write_Level_Block(Text_File_Writer &writer) {
  // A save holds the orders of every group move given, not half a plan.
  Pending_Group_Moves::Instance().Finish_All();
  return level != nullptr && Level_File::Write_Level_Block(writer, *level);
}

Server_Side_Object *Game_World::Level() { return level.get(); }

Server_Side_Object *Game_World::Level_Landscape() { return level != nullptr ? level->Landscape() : nullptr; }

void Game_World::Set_Next_Network_Id(const int32_t id) {
  if (level != nullptr) {
    level->Set_Next_Network_Id(id);
  }
}

// Zero means that no id could be given, as there is no level to count them.
int32_t Game_World::Take_Network_Id() { return level != nullptr ? level->Take_Network_Id() : 0; }

std::wstring Game_World::Level_File_Name() { return level != nullptr ? level->Level_File_Name() : std::wstring(); }

void Game_World::Set_Level_File_Name(const std::wstring &name) {
  if (level != nullptr) {
    level->Set_Level_File_Name(name);
  }
}

std::wstring Game_World::Restart_File_Name() {
  return level != nullptr ? level->Restart_File_Name() : std::wstring();
}

void Game_World::Set_Restart_File_Name(const std::wstring &name) {
  if (level != nullptr) {
    level->Set_Restart_File_Name(name);
  }
}

std::vector<Server_Side_Object *> Game_World::Level_Players() {
  if (level == nullptr) {
    return {};
  }
  // A copy of the list, so the caller may go on using it while the level's own list changes. The
  // players themselves still belong to the level.
  return {level->Players().begin(), level->Players().end()};
}

std::vector<int32_t> Game_World::Human_Player_Ids() {
  std::vector<int32_t> ids;
  if (level != nullptr) {
    for (const Server_Player *const player : level->Players()) {
      // The switch only pauses a computer player; a human player has none
      // unless its block brings one, and such blocks are skipped whole.
      if (player->Is_Human()) {
        ids.push_back(player->Network_Id());
      }
    }
  }
  return ids;
}

void Game_World::Register_Start_Up_Names() {
  const Reaction_Services *const reactions = Reaction_Services::Installed();
  // The id is looked up once and kept in a static member, so the reaction services must be
  // installed before this is called. Without them it becomes -1.
  Server_Side_Object::Die_Event_Id = reactions != nullptr ? reactions->Find_Game_Event("Die") : -1;
}

namespace {
Game_World::Last_Map_Name_Store &Installed_Last_Map_Name_Store() {
  // Held inside the function so that it is ready on first use, even by code that runs during
  // static start-up.
  static Game_World::Last_Map_Name_Store store;
  return store;
}
}  // namespace

void Game_World::Install_Last_Map_Name_Store(Last_Map_Name_Store store) {
  Installed_Last_Map_Name_Store() = std::move(store);
}

void Game_World::Store_Last_Map_Name(const std::wstring &fileName) {
  // Until a store is installed the name is simply dropped.
  if (const Last_Map_Name_Store &store = Installed_Last_Map_Name_Store()) {
    store(fileName);
  }
}

void Game_World::Post_Save_Writer_Request() {
  // A request set by the application takes the place of the direct call, so only one of the two
  // starts the save. With neither a request nor a server nothing happens.
  if (postSaveWriterRequest) {
    postSaveWriterRequest();
  } else if (Server *const server = Server::Instance()) {
    server->Begin_Save();
  }
}

Client_Side_Object *Game_World::Create_Object(const int32_t blueprintIndex, const int32_t networkId) {
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet != nullptr ? gameSet->Create_Client_Manifestation(blueprintIndex, static_cast<uint32_t>(networkId))
                            : nullptr;
}

// Unlike the overload with a failure text, this one runs no World_Check first and passes no reason
// back.
bool Game_World::Load_Game_Set(const std::string &path) { return Game_Set::Load_Or_Reuse(path); }

// A game without network plays the level's second player; a joined machine
// the one the host gave it.
Client_Side_Object *Game_World::Choose_Local_Player(const int32_t networkPlayerId) {
  const Client *const client = Client::Instance();
  if (clientLevel == nullptr || client == nullptr) {
    return nullptr;
  }
  const std::vector<int32_t> &players = clientLevel->Player_Ids();
  // Zero stands for no choice. With players 4, 9 and 12, a negative id chooses 9, the id 12
  // chooses 12, and the id 7 chooses nobody because the level does not list it. A level with a
  // single player gives nobody to a game without network play.
  int32_t chosen = 0;
  if (networkPlayerId >= 0) {
    if (std::find(players.begin(), players.end(), networkPlayerId) != players.end()) {
      chosen = networkPlayerId;
    }
  } else if (players.size() > 1) {
    chosen = players[1];
  }
  Client_Side_Object *const player = chosen != 0 ? client->Find_Object(chosen) : nullptr;
  void *part = nullptr;
  if (player != nullptr && player->Query_Interface(Client_Player::CLIENT_PLAYER_ID, &part)) {
    // The game opens looking from where the level puts this player's camera.
    const Client_Player &chosenPlayer = *static_cast<Client_Player *>(part);
    const std::array<float, 2> &direction = chosenPlayer.Camera_Start_Direction();
    // The client is fetched again because the pointer above is to a const client, and placing the
    // camera changes it.
    Client::Instance()->Place_Camera(chosenPlayer.Camera_Start_Position(), Vec2<float>{direction[0], direction[1]});
  }
  return player;
}

// A flight under way when the level starts, fired by the player of the id.
bool Game_World::Read_Missile_Flight(Network_Packet &packet, const int32_t key, const int32_t playerId) {
  const Client *const client = Client::Instance();
  auto *const player = client != nullptr ? dynamic_cast<Client_Player *>(client->Find_Object(playerId)) : nullptr;
  // The player is null when the id names no player's replica, and the flight is launched with that
  // null all the same.
  return Client_Missile_Trajectory::Launch(key, player, packet);
}

// Only a game of one machine: there the save's switches are this client's
// own, and the next save writes them again from what the replicas show.
void Game_World::Finish_World() {
  const Client *const client = Client::Instance();
  if (client == nullptr || client->Active_Player_Id() >= 0) {
    return;
  }
  const Server_Physical_Object::Saved_Switches &saved = Server_Physical_Object::Saved_Replica_Switches();
  // Goes through one table of saved switches, from network id to on or off, and hands each to the
  // given setter. Ids without a physical replica on this client are passed over.
  const auto apply = [client](const std::map<int32_t, bool> &switches, const auto &set) {
    for (const auto &[id, on] : switches) {
      if (auto *const body = dynamic_cast<Client_Physical_Object *>(client->Find_Object(id))) {
        set(*body, on);
      }
    }
  };
  apply(saved.renderable, [](Client_Physical_Object &body, const bool on) { body.Set_Flag(Renderable::VISIBLE, on); });
  apply(saved.selectable, [](Client_Physical_Object &body, const bool on) { body.Set_Selectable(on); });
  apply(saved.targetable, [](Client_Physical_Object &body, const bool on) { body.Set_Targetable(on); });
}

// The bodies of a level start before the client knows whose eyes it looks
// through; their sight is counted again once it does.
void Game_World::Update_Players() {
  const Client *const client = Client::Instance();
  const Client_Side_Object *const local = client != nullptr ? client->Local_Player() : nullptr;
  const int32_t localId = local != nullptr ? local->Network_Id() : 0;
  // Makes repeated calls cheap: the walk over all replicas happens only when the local player
  // differs from the one sight was last counted for. Losing the local player counts as a change
  // too, as the id then becomes zero.
  if (client == nullptr || localId == sightPlayerId) {
    return;
  }
  sightPlayerId = localId;
  for (Client_Side_Object *object = client->First_Object(); object != nullptr;
       object = client->Next_Object(object->Network_Id())) {
    if (auto *const body = dynamic_cast<Client_Physical_Object *>(object)) {
      body->Refresh_Sight(nullptr);
    }
  }
  // Comes after the sight of every body has been counted again, so the appearances are refreshed
  // from the new player's view.
  if (auto *const player = dynamic_cast<Client_Player *>(client->Local_Player())) {
    player->Refresh_Appearances();
  }
}

void Game_World::Send_User_State(Client_Side_Object &player) {
  CUserProfileManager *const profiles = CUserProfileManager::GetInstance();
  User_Profile *const profile = profiles != nullptr ? profiles->GetCurrentProfile() : nullptr;
  void *part = nullptr;
  // Both a current profile and an object that really is a player are needed; otherwise nothing is
  // sent.
  if (profile != nullptr && player.Query_Interface(Client_Player::CLIENT_PLAYER_ID, &part)) {
    profile->Send_User_Blob(static_cast<Client_Player *>(part));
  }
}

void Game_World::Begin_Game() {
  // Built before the application is told, so the minimap is already there when its callback runs.
  Build_Minimap();
  if (onGameBegun) {
    onGameBegun();
  }
}

// The minimap covers the map's playable tiles, the landscape less its edge
// on every side.
void Game_World::Build_Minimap() {
  const Client *const client = Client::Instance();
  Client_Minimap *const minimap = client != nullptr ? client->Minimap() : nullptr;
  if (minimap == nullptr) {
    return;
  }
  // The level's replica must have been taken by now, as the size and the picture of the minimap
  // both come from its landscape. A level without a map only gives a warning, and the game goes
  // on.
  const Client_Landscape *const tiles = clientLevel != nullptr ? clientLevel->Landscape() : nullptr;
  const Landscape *const ground = tiles != nullptr ? tiles->Ground() : nullptr;
  if (ground == nullptr) {
    std::fprintf(stderr, "quellvane: warning: the minimap shows nothing: the level has no map\n");
    return;
  }
  // The edge is taken off twice in each direction, once for either side. A landscape of 128 by 96
  // tiles with an edge of 8 gives a minimap of 112 by 80.
  const int32_t edge = static_cast<int32_t>(ground->Edge());
  minimap->Build(static_cast<int32_t>(ground->Width()) - 2 * edge, static_cast<int32_t>(ground->Height()) - 2 * edge,
                 Client_Minimap::ARROW_MODEL, tiles->Minimap_Name());
}

void Game_World::Update_Minimap_Markers() {
  const Client *const client = Client::Instance();
  Client_Minimap *const minimap = client != nullptr ? client->Minimap() : nullptr;
  // Asks for the current landscape itself and not through the client level, so the two need not be
  // set together.
  Client_Landscape *const tiles = Client_Landscape::Current();
  const Landscape *const ground = tiles != nullptr ? tiles->Ground() : nullptr;
  if (minimap != nullptr && ground != nullptr) {
    minimap->Update(*ground, *tiles);
  }
}

void Game_World::Leave_Game(const std::string &reason) {
  if (onLeftGame) {
    onLeftGame(reason);
  }
}

void Game_World::Quit_Program() {
  if (onQuitProgram) {
    onQuitProgram();
  }
}

bool Game_World::Take_Level(Client_Side_Object &object) {
  void *part = nullptr;
  if (!object.Query_Interface(Client_Level::CLIENT_LEVEL_ID, &part)) {
    return false;
  }
  // Only the pointer is kept. The replica is deleted with the client's other objects, so it must
  // not be freed here.
  clientLevel = static_cast<Client_Level *>(part);
  return true;
}

// Until a player is chosen, the one a game of one machine plays.
int32_t Game_World::Local_Player_Id() {
  const Client *const client = Client::Instance();
  // The sources are tried from the surest to the least sure: the player already chosen, the id the
  // network game gave, then the second player of the level. Zero is left when none of them
  // answers.
  if (client != nullptr && client->Local_Player() != nullptr) {
    return client->Local_Player()->Network_Id();
  }
  if (client != nullptr && client->Active_Player_Id() >= 0) {
    return client->Active_Player_Id();
  }
  if (clientLevel != nullptr && clientLevel->Player_Ids().size() > 1) {
    return clientLevel->Player_Ids()[1];
  }
  return 0;
}

int32_t Game_World::Camera_Path_Id(const std::string &name) {
  const Camera_Path_Blueprint *const path = Camera_Path_Blueprint::Registry.Find_By_Name(name);
  // A name that is not registered gives -1.
  return path != nullptr ? path->Get_Id() : -1;
}

bool Game_World::Level_Is_Level_File() {
  if (clientLevel == nullptr) {
    return false;
  }
  std::wstring name = clientLevel->Level_File_Name();
  // A copy is put in lower case so that the ending matches however it is written.
  std::transform(name.begin(), name.end(), name.begin(), [](const wchar_t c) { return std::towlower(c); });
  // The length is tested first, because with a shorter name the subtraction would wrap round and
  // compare would throw. For Map.LVL, seven characters long, the comparison starts at position 3
  // and finds the ending.
  return name.size() >= 4 && name.compare(name.size() - 4, 4, L".lvl") == 0;
}

void Game_World::Game_Saved() {
  Show_Message_Line(Global_String_Table().Lookup(L"GAME_SAVED_SUCCESSFULLY"));
  // The profile is saved before the callback, so the application finds it already written when it
  // hears of the save.
  CUserProfileManager::Save_Current_Profile();
  if (onSaved) {
    onSaved();
  }
}

void Game_World::Show_Message_Line(const std::wstring &text) {
  if (onMessageLine) {
    onMessageLine(text);
  }
}

void Game_World::Chat_Received(const int32_t senderId, const std::wstring &text) {
  if (onChat) {
    onChat(senderId, text);
  }
}

void Game_World::Save_Failed(const std::string &text) {
  // The player learns of it whatever the application does next.
  Report_Error("%s Save Aborted.", text.c_str());
  if (onSaveFailed) {
    onSaveFailed(text);
  }
}

void Game_World::Game_Entered() {
  if (onGameEntered) {
    onGameEntered();
  }
}

void Game_World::Selection_Answered(Client_Side_Object *const shown) {
  if (onSelectionAnswered) {
    onSelectionAnswered(shown);
  }
}

void Game_World::Unit_Terminated(Client_Side_Object &unit) {
  if (onUnitTerminated) {
    onUnitTerminated(unit);
  }
}

void Game_World::Level_Renamed(const std::wstring &title) {
  if (onLevelRenamed) {
    onLevelRenamed(title);
  }
}

void Game_World::Hot_Key_Answer(const std::vector<Client_Side_Object *> &objects) {
  if (onHotKeyAnswer) {
    onHotKeyAnswer(objects);
  }
}

// The replicas that play back moves come to their place of the client time.
// The client's own missile flights move on with its clock too.
void Game_World::Update_Level() {
  // With a level the update is left to the level, which is given the client clock's time. Without
  // one only the missile flights are moved on here.
  if (clientLevel != nullptr) {
    clientLevel->Frame_Update(Time_Manager::Client_Clock().Current_Time());
  } else {
    Client_Missile_Trajectory::Update_Flights();
  }
}

// The bodies of the running level.
void Game_World::Update_Corpses() {
  if (level != nullptr) {
    level->Corpses().Update();
  }
}

void Game_World::Announce_Corpses() {
  if (level != nullptr) {
    level->Corpses().Announce_Corpses();
  }
}

void Game_World::Update_Sinking_Corpses() { Client_Character::Update_Sinking_Characters(); }

void Game_World::Update_Schematics() {
  // Emptied before the players refresh theirs, so nothing from the last pass stays behind. When
  // there is no level the schematics are left empty.
  schematics.Clear();
  if (clientLevel != nullptr) {
    for (Client_Player *const player : clientLevel->Players()) {
      player->Refresh_Schematics();
    }
  }
}

void Game_World::Write_Missile_Flights(Network_Packet &packet) {
  if (level == nullptr) {
    return;
  }
  // Flights are written one after another, in the order of the players and of their members. This
  // method adds no count and no end mark of its own, and with no missiles in the level the packet
  // stays as it was.
  for (Server_Player *const player : level->Players()) {
    for (const auto &[id, member] : player->Members()) {
      if (const auto *const missile = dynamic_cast<const Server_Missile *>(member)) {
        missile->Write_Flight(packet);
      }
    }
  }
}
