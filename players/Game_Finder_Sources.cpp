/*
 * Answers what the finders ask about a running game by turning each general object into the kind
 * that knows the answer and asking it. Server questions go to the server's level, players and
 * order processors, client questions to the replicas held by the client. The two level functions
 * are called anew for each question that needs a level, so a level that is replaced is noticed at
 * once. An object of the wrong kind or a level that is not there gives null, false or zero instead
 * of an error. The newest instance puts itself in charge when it is made and hands over to the
 * newest one still living when it goes.
 */
#include "players/Game_Finder_Sources.h"

#include "clientserver/Client.h"
#include "gameset/Task_Blueprint.h"
#include "clientserver/CQuickObjectLookup.h"
#include "objects/Client_Order_Processor.h"
#include "objects/Server_Building.h"
#include "objects/Server_Character.h"
#include "objects/Server_Missile.h"
#include "objects/Server_Order_Processor.h"
#include "clientserver/Server_Spatial.h"
#include "orders/Order.h"
#include "orders/Passable_Region_Map.h"
#include "clientserver/Server.h"
#include "players/Client_Level.h"
#include "players/Client_Player.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"

#include <vector>

namespace {

// The pointer form of dynamic_cast gives null for an object of another kind, where the reference
// form would throw. The callers here rely on that and test the result.
template <typename Kind, typename Object>
Kind *Kind_Of(Object &object) {
  return dynamic_cast<Kind *>(&object);
}

// Replicas of players, in network id order as the level lists them.
template <typename Visit>
void Visit_Client_Players(Visit visit) {
  Client *const client = Client::Instance();
  if (client == nullptr) {
    return;
  }
  // The next object is found from the id of the present one, which is read after the visit. The
  // visitor must therefore not delete the player it is given.
  for (Client_Side_Object *object = client->First_Object(); object != nullptr;
       object = client->Next_Object(object->Network_Id())) {
    if (auto *const player = dynamic_cast<Client_Player *>(object)) {
      visit(*player);
    }
  }
}

// Every Game_Finder_Sources in the order made. Never destroyed: sources
// held by static objects go while the program ends, in no order the list
// could be sure to outlive.
std::vector<Game_Finder_Sources *> &Living_Sources() {
  // Made on the first call, so sources built by a static object in another file find the list
  // ready whatever the order of start-up.
  static auto *const living = new std::vector<Game_Finder_Sources *>;
  return *living;
}

}  // namespace

// Both functions are called without a test, and an empty std::function throws when called, so each
// must hold something. What they capture must live as long as these sources.
Game_Finder_Sources::Game_Finder_Sources(std::function<Server_Level *()> serverLevel,
                                         std::function<Client_Level *()> clientLevel)
    : serverLevel(std::move(serverLevel)), clientLevel(std::move(clientLevel)) {
  // Added at the end, so the back of the list is the newest, which is what the destructor falls
  // back on.
  Living_Sources().push_back(this);
  Finder_Role_Sources::Install(this);
}

// Sources installed after these and still there are someone else's; when
// these are installed, the newest sources still living take their place.
Game_Finder_Sources::~Game_Finder_Sources() {
  std::vector<Game_Finder_Sources *> &living = Living_Sources();
  // Taken out before the back of the list is read, or these sources could install themselves again
  // while they are being destroyed. With A made before B, destroying B installs A; destroying A
  // first only shortens the list, and B stays installed.
  std::erase(living, this);
  if (Finder_Role_Sources::Installed() == this) {
    Finder_Role_Sources::Install(living.empty() ? nullptr : living.back());
  }
}

Server_Side_Object *Game_Finder_Sources::Current_Server_Level() { return serverLevel(); }

Client_Side_Object *Game_Finder_Sources::Current_Client_Level() { return clientLevel(); }

Server_Side_Object *Game_Finder_Sources::User_Of(Server_Side_Object &player) {
  // Null covers both an object that is not a player and a player without a user.
  const auto *const owner = Kind_Of<Server_Player>(player);
  return owner != nullptr ? owner->User() : nullptr;
}

Client_Side_Object *Game_Finder_Sources::User_Of(Client_Side_Object &player) {
  const auto *const owner = Kind_Of<Client_Player>(player);
  return owner != nullptr ? owner->User() : nullptr;
}

void Game_Finder_Sources::Answer_From_Window(std::function<Client_Side_Object *()> pointer,
                                             std::function<bool(bool)> click) {
  // Both answers are replaced together and kept after the call. Whatever they capture must stay
  // alive until another call replaces them, for instance with empty functions.
  underPointer = std::move(pointer);
  panelClick = std::move(click);
}

Client_Side_Object *Game_Finder_Sources::Object_Under_Pointer() { return underPointer ? underPointer() : nullptr; }

// This machine's current selection group is the local player's.
Client_Side_Object *Game_Finder_Sources::Selection_Front() {
  const Client *const client = Client::Instance();
  return client != nullptr ? client->Current_Selection().Get_Front() : nullptr;
}

// The test of the function comes first, since calling an empty one would throw.
bool Game_Finder_Sources::Command_Panel_Click(const bool right) { return panelClick && panelClick(right); }

Server_Side_Object *Game_Finder_Sources::Evaluated_Order_Target() {
  return Server_Order_Processor::Evaluated_Order_Target();
}

Server_Side_Object *Game_Finder_Sources::Pending_Order_Target() { return Server_Order_Processor::Pending_Order_Target(); }

Client_Side_Object *Game_Finder_Sources::Client_Evaluated_Order_Target() {
  return Client_Order_Processor::Evaluated_Order_Target();
}

// The return value says whether the object can have tasks at all, and target whether it has one
// with a target now. True with a null target is a valid answer, and target is written in both
// cases.
bool Game_Finder_Sources::Current_Task_Target(Server_Side_Object &object, Server_Side_Object *&target) {
  const auto *const processor = Kind_Of<Server_Order_Processor>(object);
  target = processor != nullptr ? processor->Get_Current_Task_Target() : nullptr;
  return processor != nullptr;
}

Server_Side_Object *Game_Finder_Sources::Collision_Subject(Server_Side_Object &object) {
  const auto *const missile = Kind_Of<Server_Missile>(object);
  Server *const server = Server::Instance();
  if (missile == nullptr || !missile->Has_Hit_Object() || server == nullptr) {
    return nullptr;
  }
  // The missile gives an id and not a pointer, so the answer is whatever the server finds under
  // that id at the time of asking.
  return server->Find_Object(missile->Hit_Object_Id());
}

void Game_Finder_Sources::Collect_Level_Players(std::vector<Server_Side_Object *> &players) {
  if (Server_Level *const level = serverLevel()) {
    // Players are added behind what the vector already holds; it is not cleared first. The same
    // goes for the other collecting methods here.
    players.insert(players.end(), level->Players().begin(), level->Players().end());
  }
}

void Game_Finder_Sources::Collect_Level_Players(std::vector<Client_Side_Object *> &players) {
  // The client's players come from a walk over its replicas and not from the client level, so this
  // works without one.
  Visit_Client_Players([&players](Client_Player &player) { players.push_back(&player); });
}

bool Game_Finder_Sources::Collect_Alias_Members(const int32_t alias, std::vector<Server_Side_Object *> &members) {
  Server_Level *const level = serverLevel();
  const auto *const found = level != nullptr ? level->Find_Alias(alias) : nullptr;
  // An unknown alias gives false, while an alias that exists but has no members gives true and
  // adds nothing.
  if (found == nullptr) {
    return false;
  }
  for (const auto &[id, member] : *found) {
    members.push_back(member);
  }
  return true;
}

bool Game_Finder_Sources::Collect_Alias_Members(const int32_t alias, std::vector<Client_Side_Object *> &members) {
  Client_Level *const level = clientLevel();
  Client *const client = Client::Instance();
  if (level == nullptr || client == nullptr) {
    return false;
  }
  const auto found = level->Aliases().find(alias);
  if (found == level->Aliases().end()) {
    return false;
  }
  members.insert(members.end(), found->second.begin(), found->second.end());
  return true;
}

bool Game_Finder_Sources::Collect_Near(Server_Side_Object &context, const int32_t distance,
                                       std::vector<Near_Object> &near) {
  const auto *const spatial = Kind_Of<Server_Spatial>(context);
  // False means the question cannot be put for this object, as it is not spatial or has no entry
  // in the lookup. True with nothing added means that nothing was near.
  if (spatial == nullptr || spatial->Lookup_Entry() == nullptr) {
    return false;
  }
  // Kept from call to call: a radius finder asks once for each object it
  // judges, many times a tick.
  thread_local std::vector<Server_Spatial *> found;
  CQuickObjectLookup::Instance().Collect_Near(*spatial->Lookup_Entry(), distance, found);
  for (Server_Spatial *const object : found) {
    near.push_back({object, object->position});
  }
  return true;
}

int32_t Game_Finder_Sources::Region_At(const float x, const float z) {
  return Passable_Region_Map::Instance().Region_At(x, z);
}

bool Game_Finder_Sources::Is_Doing_Order_Category(Server_Side_Object &object, const int32_t category) {
  const auto *const processor = Kind_Of<Server_Order_Processor>(object);
  return processor != nullptr && processor->Is_Doing_Order_Category(category);
}

bool Game_Finder_Sources::Is_Doing_Order_Category(Client_Side_Object &object, const int32_t category) {
  const auto *const processor = Kind_Of<Client_Order_Processor>(object);
  return processor != nullptr && processor->Is_Doing_Order_Category(category);
}

bool Game_Finder_Sources::Is_Doing_Task_Category(Server_Side_Object &object, const int32_t category) {
  const auto *const processor = Kind_Of<Server_Order_Processor>(object);
  return processor != nullptr && processor->Is_Doing_Task(category);
}

bool Game_Finder_Sources::Active_Order_Blueprint(Server_Side_Object &object, const Order_Blueprint *&blueprint) {
  const auto *const processor = Kind_Of<Server_Order_Processor>(object);
  const Order *const active = processor != nullptr ? processor->Get_Active_Order() : nullptr;
  // There are three outcomes: false for an object that takes no orders, true with null when no
  // order is active or the active one has no blueprint, and true with the blueprint otherwise.
  blueprint = active != nullptr ? active->Blueprint() : nullptr;
  return processor != nullptr;
}

int32_t Game_Finder_Sources::Diplomatic_Status(Server_Side_Object &from, Server_Side_Object &to) {
  const auto *const player = Kind_Of<Server_Player>(from);
  const auto *const other = Kind_Of<Server_Player>(to);
  // Only the status that the first player holds towards the second is read, so swapping the
  // arguments may change the answer. Zero also stands for an object that is not a player.
  return player != nullptr && other != nullptr ? player->Get_Diplomatic_Status(other) : 0;
}

int32_t Game_Finder_Sources::Diplomatic_Status(Client_Side_Object &from, Client_Side_Object &to) {
  const auto *const player = Kind_Of<Client_Player>(from);
  const auto *const other = Kind_Of<Client_Player>(to);
  return player != nullptr && other != nullptr ? player->Get_Diplomatic_Status(other) : 0;
}

int32_t Game_Finder_Sources::Players_Remaining_Server() {
  Server_Level *const level = serverLevel();
  return level != nullptr ? level->Players_Remaining() : 0;
}

// The replicas keep no record of who has left: a player that has gone is
// no longer replicated.
int32_t Game_Finder_Sources::Players_Remaining_Client() {
  int32_t count = 0;
  Visit_Client_Players([&count](Client_Player &) { ++count; });
  return count;
}

bool Game_Finder_Sources::Is_Music_Playing(Server_Side_Object &player) {
  const auto *const owner = Kind_Of<Server_Player>(player);
  return owner != nullptr && owner->Music_Playing() != 0;
}

bool Game_Finder_Sources::Is_Music_Playing(Client_Side_Object &player) {
  const auto *const owner = Kind_Of<Client_Player>(player);
  return owner != nullptr && owner->Music_Playing() != 0;
}

// The byte of the player's last command message: its client sets it while
// a right click on a command button is handled.
bool Game_Finder_Sources::Right_Click_Flag(Server_Side_Object &player) {
  const auto *const owner = Kind_Of<Server_Player>(player);
  return owner != nullptr && owner->Interface_State() != 0;
}

bool Game_Finder_Sources::Claimed_Destination(Server_Side_Object &object, Vec2<float> &point) {
  const auto *const character = Kind_Of<Server_Character>(object);
  // On false the point is left as the caller had it, so the result must be tested before the point
  // is used.
  if (character == nullptr) {
    return false;
  }
  point = character->Claim().Point();
  return true;
}

bool Game_Finder_Sources::Spawn_Point(Server_Side_Object &object, Vec2<float> &point) {
  const auto *const building = Kind_Of<Server_Building>(object);
  if (building == nullptr) {
    return false;
  }
  point = building->Rally_Point();
  return true;
}

// Searches for a place from a starting point, which is either the one given or, for a character
// inside a building, the building's way out. False means the object is no character, and place is
// then untouched. True does not tell how the search itself went.
bool Game_Finder_Sources::Free_Place_For(Server_Side_Object &object, const Vec2<float> &from,
                                         const Vec2<float> *const towards, const bool fromOwnPlace,
                                         Vec2<float> &place) {
  auto *const character = Kind_Of<Server_Character>(object);
  if (character == nullptr) {
    return false;
  }
  Vec2<float> start = from;
  Server_Building *const building = character->Containing_Building();
  if (fromOwnPlace && building != nullptr) {
    std::vector<Vec2<float>> points;
    int32_t pathId = 0;
    // No child is passed, as the call is wanted for the points it fills in. If it fails or gives
    // none, the search starts from the caller's point after all.
    if (building->Attach_Child(nullptr, ATTACHMENT_ENTRY_EXIT, points, {building->position.x, building->position.z},
                               pathId) &&
        !points.empty()) {
      start = points.front();
    }
  }
  // With a goal the search leans towards it; without one a free destination around the start will
  // do.
  if (towards != nullptr) {
    character->Nearest_Valid_Position_Towards(start, *towards, place);
  } else {
    character->Find_Free_Destination(start, place, nullptr);
  }
  return true;
}
