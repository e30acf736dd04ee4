/*
 * Runs one player on the server: it holds the player's objects sorted by kind, ticks them, makes
 * and pays for new ones and answers searches among them. Objects come in through Adopt and leave
 * through Release_Member, which keep the per-kind lists, the id-keyed members map and the computer
 * player's view of settlements in step. Cities are the exception, as their list belongs to
 * Server_City_Manager. New objects are placed, joined to the player, announced and then started,
 * in that order. Most calls that make objects need the player to be held by a level, which hands
 * out the network ids.
 */
#include "players/Server_Player.h"

#include "clientserver/Hosted_Lobby.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Subordinate_Finder.h"
#include "clientserver/Tick_Source.h"
#include "clientserver/Time_Manager.h"
#include "core/Text_Encoding.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Finder_Result_List.h"
#include "gameset/Formation_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Item_Bearer_Blueprint.h"
#include "gameset/Item_Declaration_Registry.h"
#include "gameset/Marker_Blueprint.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Object_Places.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Well_Known_Blueprints.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "clientserver/Server_Directional.h"
#include "objects/Server_Character.h"
#include "clientserver/Server_Directional.h"
#include "objects/Server_Missile.h"
#include "objects/Server_Physical_Object.h"
#include "clientserver/Server_Spatial.h"
#include "players/Computer_Player.h"
#include "players/Player_Messages.h"
#include "players/Server_City.h"
#include "players/Server_Formation.h"
#include "players/Server_Level.h"
#include "players/Server_User.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// These interface ids serve the table below, which sorts adopted objects into lists; the ids for
// characters, buildings and formations come from Server_Side_Object.
constexpr int32_t SERVER_TOWN_ID = 2007;
constexpr int32_t SERVER_BUILDING_MARKER_ID = 2014;
constexpr int32_t SERVER_CONTAINER_ID = 2016;
constexpr int32_t SERVER_MARKER_ID = 2017;
constexpr int32_t SERVER_MISSILE_ID = 2018;
constexpr int32_t SERVER_PROP_ID = 2019;
constexpr int32_t SERVER_ARMY_ID = 2020;

// Game events the player raises.
constexpr int32_t EVENT_ON_SPAWN = 20;
constexpr int32_t EVENT_ON_FORM_UP_FAILED = 25;

constexpr int32_t FORMATION_SIZE = 8;

// Which list an adopted object joins, tried in this order.
constexpr std::pair<int32_t, Server_Player::Kind> ADOPTED_KINDS[] = {
    {SERVER_MISSILE_ID, Server_Player::MISSILES},
    {Server_Side_Object::SERVER_CHARACTER_ID, Server_Player::CHARACTERS},
    {SERVER_TOWN_ID, Server_Player::TOWNS},
    {Server_Side_Object::SERVER_BUILDING_ID, Server_Player::BUILDINGS},
    {SERVER_BUILDING_MARKER_ID, Server_Player::BUILDING_MARKERS},
    {Server_Side_Object::SERVER_FORMATION_ID, Server_Player::FORMATIONS},
    {SERVER_ARMY_ID, Server_Player::ARMIES},
    {SERVER_CONTAINER_ID, Server_Player::CONTAINERS},
    {SERVER_PROP_ID, Server_Player::PROPS},
    {SERVER_MARKER_ID, Server_Player::MARKERS},
};

// Ticked in this order; containers come last, whatever their disable count.
constexpr Server_Player::Kind TICKED_KINDS[] = {
    Server_Player::TOWNS,   Server_Player::CHARACTERS, Server_Player::BUILDINGS,  Server_Player::BUILDING_MARKERS,
    Server_Player::MISSILES, Server_Player::PROPS,     Server_Player::MARKERS,    Server_Player::FORMATIONS,
    Server_Player::ARMIES,
};

// Listed to the replica in this order; missiles never are.
constexpr Server_Player::Kind LISTED_KINDS[] = {
    Server_Player::TOWNS, Server_Player::CHARACTERS, Server_Player::BUILDINGS, Server_Player::BUILDING_MARKERS,
    Server_Player::CONTAINERS, Server_Player::PROPS, Server_Player::MARKERS, Server_Player::FORMATIONS,
    Server_Player::ARMIES,
};

// The finders and the equation behind a human player's worker counts,
// shared by all players.
struct Statistic_Blueprints {
  // Doubles as the sign that the table is empty: a player's constructor looks all the names up
  // again whenever this is null.
  const Equation_Blueprint *foodSupport = nullptr;
  const Object_Finder_Blueprint *woodGatherers = nullptr;
  const Object_Finder_Blueprint *shopKeepers = nullptr;
  const Object_Finder_Blueprint *farmers = nullptr;
  const Object_Finder_Blueprint *builders = nullptr;
  const Object_Finder_Blueprint *goldMiners = nullptr;
  const Object_Finder_Blueprint *miners = nullptr;
  const Object_Finder_Blueprint *idle = nullptr;
  const Object_Finder_Blueprint *sameOrder = nullptr;
};

// Points at blueprints it does not own. The destructor of the last player clears it, so that the
// players of a later game look the names up afresh.
Statistic_Blueprints statistics;

// The strings must match the names in the game data exactly as written here. A pointer that stays
// null does no harm: Count_Found then gives 0, and the food support value is set to 0.
void Fill_Statistic_Blueprints() {
  const auto finder = [](const char *name) { return Object_Finder_Blueprint::Registry.Find_By_Name(name); };
  statistics.foodSupport = Equation_Blueprint::Registry.Find_By_Name("Support by Total Farmers by Player");
  statistics.woodGatherers = finder("All peasants gathering wood");
  statistics.shopKeepers = finder("Number Of Shop Keepers");
  statistics.farmers = finder("All peasants farming");
  statistics.builders = finder("All peasants building");
  statistics.goldMiners = finder("All peasants gold mining");
  statistics.miners = finder("All peasants mining");
  statistics.idle = finder("All peasants idle");
  statistics.sameOrder = finder("Units Doing Same Order");
}

// Runs a full search on each call, with the player as its context, and counts the hits. That cost
// is why Refresh_Statistics makes most of these calls only once a period.
float Count_Found(const Object_Finder_Blueprint *finder, Server_Side_Object &context) {
  if (finder == nullptr) {
    return 0.0f;
  }
  Server_Finder_Result_List results;
  finder->Find_Server(context, results);
  return static_cast<float>(results.size());
}

// Gives a pointer into the object itself, so it must not be kept beyond the object's life. Null
// means the object has no position, which callers treat as a case of its own.
const Vec3<float> *Player_Position_Of(Server_Side_Object &object) {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Positional::SERVER_POSITIONAL_ID, &part)) {
    return nullptr;
  }
  return &static_cast<Server_Positional *>(part)->position;
}

// Height counts as well: from (0, 0, 0) to (3, 0, 4) is 5, and a difference in y would add to
// that.
float Player_Distance(const Vec3<float> &a, const Vec3<float> &b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  const float dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The nearest of the list; the first on a tie. A settlement without a place
// is farther than any with one, yet taken when no other is there.
Server_Side_Object *Nearest_Of(const std::vector<Server_Side_Object *> &list, const Vec3<float> &position,
                               float &distance, bool &placed) {
  Server_Side_Object *nearest = nullptr;
  // The distance is written only together with placed, so a caller must look at placed before it
  // reads the distance.
  placed = false;
  for (Server_Side_Object *const object : list) {
    const Vec3<float> *const place = Player_Position_Of(*object);
    const float d = place != nullptr ? Player_Distance(*place, position) : 0.0f;
    // With A without a place, then B and C both 30 away, A is taken because nothing was held, B
    // replaces it because nothing placed was held, and C fails since 30 is not less than 30. B is
    // the answer.
    if (nearest == nullptr || (place != nullptr && (!placed || d < distance))) {
      nearest = object;
      if (place != nullptr) {
        distance = d;
        placed = true;
      }
    }
  }
  return nearest;
}

// The cost is read from the blueprint to be bought, the stock from the player who pays.
struct Cost_Pair {
  Well_Known_Item_Ids::Item cost;
  Well_Known_Item_Ids::Item stock;
};

// Can_Afford, Deduct_Cost and Refund_Cost all walk this one table, so a resource added here is
// tested, charged and given back alike.
constexpr Cost_Pair COST_PAIRS[] = {
    {Well_Known_Item_Ids::WK_GOLD_COST, Well_Known_Item_Ids::WK_GOLD},
    {Well_Known_Item_Ids::WK_FOOD_COST, Well_Known_Item_Ids::WK_FOOD},
    {Well_Known_Item_Ids::WK_WOOD_COST, Well_Known_Item_Ids::WK_WOOD},
};

}  // namespace

// The kind of player is worked out in the body, once the bases have been built with the blueprint
// whose name is compared.
Server_Player::Server_Player(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Server_Persistent(networkId), Server_Manifestation(networkId, blueprint),
      Server_City_Manager(networkId, blueprint) {
  wallLayout = std::make_unique<Server_Wall>(*this);
  Identify_Blueprint();
  if (statistics.foodSupport == nullptr) {
    Fill_Statistic_Blueprints();
  }
}

// Exact names: a blueprint that differs in letter case is a player of no
// special kind.
void Server_Player::Identify_Blueprint() {
  const std::string name = Blueprint_Name();
  human = name == "Human Player";
  neutral = name == "Neutral Player";
  baresark = name == "Baresark Player";
}

// The order matters throughout: the computer player goes first, then groups and cities, then
// single objects, then the user, and last the other players' memory of this one. The level is
// asked for early and used again at the end.
Server_Player::~Server_Player() {
  // With the controller gone, Release_Member no longer reports each settlement that leaves during
  // the teardown.
  aiController.reset();
  if (Hosted_Lobby *const lobby = Hosted_Lobby::Current()) {
    lobby->Forget(*this);
  }
  Server_Level *const level = Level();
  // True for the last player of a level and for a player that no level holds; while other players
  // remain they still need the shared blueprints.
  if (level == nullptr || level->Players().empty() ||
      (level->Players().size() == 1 && level->Players().front() == this)) {
    statistics = {};
  }
  const int16_t shutDown = Item_Declaration_Registry::Find_Item_Index("Player Shut Down");
  if (shutDown < Item_Declaration_Registry::Count()) {
    // The qualified call goes straight to Server_Item_Bearer's version and passes by any override
    // in the classes between.
    Server_Item_Bearer::Set_Item(shutDown, 1.0f);
  }
  Delete_All_Orders();
  // The objects of a player out of the game count as ended while they go:
  // whatever they tell others on the way (a formation disbanding, a member
  // leaving) finds them terminated, with no event and no message.
  const bool ended = Is_Out_Of_Game();
  constexpr Kind GROUPS[] = {ARMIES, FORMATIONS};
  constexpr Kind OTHERS[] = {TOWNS, CHARACTERS, BUILDINGS, BUILDING_MARKERS, MISSILES, CONTAINERS, PROPS, MARKERS};
  if (ended) {
    Mark_All_Terminated(GROUPS);
  }
  Release_Cities();
  for (const Kind kind : GROUPS) {
    Delete_Objects(kind);
  }
  // Marked only now rather than together with the groups: the lists are read at this moment, so an
  // object that joined one of them while armies, cities and formations went is marked too.
  if (ended) {
    Mark_All_Terminated(OTHERS);
  }
  for (const Kind kind : OTHERS) {
    Delete_Objects(kind);
  }
  if (user != nullptr) {
    // Release_Member sets user to null when the object is let go, so the pointer is kept aside for
    // the delete.
    Server_Side_Object *const doomed = user;
    doomed->Release_From_Controller();
    delete doomed;
  }
  // Relations are held on both sides, and an entry left behind would point at a deleted player.
  // This loop reaches players known through a status, the one below also those who hold an entry
  // for this player without a status on this side.
  for (const auto &[other, status] : relations.Statuses()) {
    other->relations.Forget(this);
  }
  if (level != nullptr) {
    for (Server_Player *const other : level->Players()) {
      if (other != this) {
        other->relations.Forget(this);
      }
    }
  }
}

// Sets the mark and nothing more; the objects stay in their lists until Delete_Objects takes them
// out.
void Server_Player::Mark_All_Terminated(const std::span<const Kind> kinds) {
  for (const Kind kind : kinds) {
    for (Server_Side_Object *const object : lists[kind]) {
      object->Mark_Terminated();
    }
  }
}

// The list is taken out whole first: each member let go is looked for in
// the lists, and a level of many props would search and shift its whole
// list once for every prop. The newest go first, so that the server's table
// of objects, ordered by id, shrinks from its end.
void Server_Player::Delete_Objects(const Kind kind) {
  std::vector<Server_Side_Object *> doomed;
  doomed.swap(lists[kind]);
  for (auto newest = doomed.rbegin(); newest != doomed.rend(); ++newest) {
    Server_Side_Object *const object = *newest;
    // Letting go comes before the delete, while the holder can still read the object. The id is
    // erased next for the same reason; erasing one that Release_Member has already dropped does
    // nothing.
    object->Release_From_Controller();
    members.erase(object->Network_Id());
    delete object;
  }
}

// The pointer passed out is a Server_Player seen as void, so a caller must cast it back to exactly
// that type; a cast to one of its bases could give a wrong address.
bool Server_Player::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == SERVER_PLAYER_ID) {
    *part = this;
    return true;
  }
  return Server_City_Manager::Query_Interface(interfaceId, part);
}

// Takes only a player blueprint. Null or a blueprint of another class fails the cast, and the
// player keeps what it has.
void Server_Player::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  if (dynamic_cast<Player_Blueprint *>(newBlueprint) == nullptr) {
    return;
  }
  Store_Item_Blueprint(newBlueprint);
  Server_City_Manager::Set_Blueprint(newBlueprint);
}

void Server_Player::Set_Player_Name(const std::wstring &name) { Set_Name(Wide_To_Utf8(name)); }

// The item is set before Terminate, so whatever reacts to the end can already tell a player who
// left from one who was beaten. A game set that does not declare the item skips that step, and the
// player is terminated all the same.
void Server_Player::Leave() {
  const int16_t item = Item_Declaration_Registry::Find_Item_Index(LEFT_THE_GAME_ITEM);
  if (item >= 0 && item < Item_Declaration_Registry::Count()) {
    Set_Item(item, 1.0f);
  }
  Terminate();
}

// The level is found through the controller and not stored, so the answer is null for a player
// that nothing holds or that something other than a level holds. Callers have to allow for that.
Server_Level *Server_Player::Level() const {
  Server_Side_Object *const holder = Controller();
  void *part = nullptr;
  if (holder == nullptr || !holder->Query_Interface(SERVER_LEVEL_ID, &part)) {
    return nullptr;
  }
  return static_cast<Server_Level *>(part);
}

// The player owns the controller: the one before is destroyed, and null leaves the player without
// any. Adopt then tells the new one of each settlement gained from here on.
void Server_Player::Set_AI_Controller(std::unique_ptr<Computer_Player> controller) {
  aiController = std::move(controller);
}

// Tries the user first, then the kinds of the table, and leaves the rest, cities among them, to
// Server_City_Manager. False means the object was not taken and still belongs to the caller, which
// is why Create_Owned_Object deletes it then.
bool Server_Player::Adopt(Server_Side_Object *const object) {
  if (object == nullptr || object == this) {
    return false;
  }
  if (Answers(*object, SERVER_USER_ID)) {
    // Only the entry of a replaced user is dropped here; the old user object is not deleted.
    // Adopting the same user again changes nothing in the map.
    if (user != nullptr && user != object) {
      members.erase(user->Network_Id());
    }
    user = object;
    object->Set_Owner(this);
    members[object->Network_Id()] = object;
    return true;
  }
  for (const auto &[interfaceId, kind] : ADOPTED_KINDS) {
    if (!Answers(*object, interfaceId)) {
      continue;
    }
    if (object->Owner() != this) {
      object->Set_Owner(this);
    }
    object->Set_Controller(this);
    // A member is in its kind's list already: the members, keyed by id,
    // answer that without a search of a list that a level of many props
    // would repeat for every one it reads.
    Server_Side_Object *&member = members[object->Network_Id()];
    // Looking up an unknown id has just created a null entry, so a new object differs from it and
    // is listed. Adopting a member again finds the same pointer and does not list it twice.
    if (member != object) {
      lists[kind].push_back(object);
      if (kind == TOWNS) {
        Tell_Computer_Player_Gained(*object);
      }
    }
    // The reference into the map is still good after the computer player was told, because
    // std::map leaves its entries in place when others are added.
    member = object;
    return true;
  }
  // The search has to come before the city manager adopts: afterwards a new city could no longer
  // be told from one already held.
  if (Answers(*object, Server_City::SERVER_CITY_ID) &&
      std::find(Cities().begin(), Cities().end(), object) == Cities().end()) {
    Tell_Computer_Player_Gained(*object);
  }
  if (!Server_City_Manager::Adopt(object)) {
    return false;
  }
  members[object->Network_Id()] = object;
  return true;
}

// Does not look at computerPlayerOn, so a controller that is switched off still learns of
// settlements and is up to date when its ticks resume.
void Server_Player::Tell_Computer_Player_Gained(Server_Side_Object &settlement) {
  void *part = nullptr;
  if (aiController != nullptr && settlement.Query_Interface(Server_Settlement::SERVER_SETTLEMENT_ID, &part)) {
    aiController->Add_Settlement(*static_cast<Server_Settlement *>(part));
  }
}

// Undoes Adopt without deleting anything; the object belongs to whoever asked for its release. The
// computer player is told first, while the settlement is still listed.
void Server_Player::Release_Member(Server_Side_Object *const member) {
  void *part = nullptr;
  if (aiController != nullptr && member->Query_Interface(Server_Settlement::SERVER_SETTLEMENT_ID, &part)) {
    aiController->Remove_Settlement(*static_cast<Server_Settlement *>(part));
  }
  const auto found = members.find(member->Network_Id());
  // The id alone is not enough: the entry is erased only when it holds this very object, so
  // another object registered under the same id keeps its place.
  if (found != members.end() && found->second == member) {
    members.erase(found);
  }
  if (member == user) {
    user = nullptr;
    return;
  }
  // Adopt puts an object into a single list, so the search ends at the first hit. Whatever is in
  // none of them is left to the city manager.
  for (std::vector<Server_Side_Object *> &list : lists) {
    const auto held = std::find(list.begin(), list.end(), member);
    if (held != list.end()) {
      list.erase(held);
      return;
    }
  }
  Server_City_Manager::Release_Member(member);
}

void Server_Player::Update() {
  // The computer player goes first, so what it orders can take effect when the objects tick below.
  // It rests once the player is out of the game.
  if (aiController != nullptr && computerPlayerOn && !Is_Out_Of_Game()) {
    aiController->Tick();
  }
  Server_City_Manager::Update();
  for (const Kind kind : TICKED_KINDS) {
    // A copy: an object's tick may hand it over or end it.
    const std::vector<Server_Side_Object *> ticked = lists[kind];
    // Each list is copied when its turn comes. A missile added while characters tick is therefore
    // updated in the same pass, while a character added while buildings tick waits for the next
    // one.
    for (Server_Side_Object *const object : ticked) {
      if (!object->Is_Disabled()) {
        object->Update();
      }
    }
  }
  // Containers tick whatever their disable count. Nothing in the game holds
  // a container back while the level starts, so no flag stops them either.
  const std::vector<Server_Side_Object *> containers = lists[CONTAINERS];
  for (Server_Side_Object *const container : containers) {
    container->Update();
  }
  if (human) {
    Refresh_Statistics();
  }
  // Kept as a plain flag and refreshed once a tick, so a change to the item shows here only after
  // the next update.
  reconnaissance = Get_Item(Well_Known_Item_Ids::Get(Well_Known_Item_Ids::WK_RECONNAISSANCE)) > 0.0f;
}

// The gold and stone miners are stored crosswise: the interface shows them
// under each other's name.
void Server_Player::Refresh_Statistics() {
  using Ids = Well_Known_Item_Ids;
  // A clock set on the player replaces the system's tick source.
  const uint32_t now = (statisticsClock != nullptr ? *statisticsClock : Tick_Source::System()).Now();
  // The subtraction is unsigned and so survives the counter wrapping round: with a last time of
  // 4294967290 and a present time of 10 it gives 16, not a huge or negative span.
  if (statisticsWanted != 0 && now - lastStatisticsTime > STATISTICS_PERIOD_MS) {
    Set_Item(Ids::Get(Ids::WK_WOOD_CHOPPER_COUNT), Count_Found(statistics.woodGatherers, *this));
    Set_Item(Ids::Get(Ids::WK_SHOP_KEEPER_COUNT), Count_Found(statistics.shopKeepers, *this));
    Set_Item(Ids::Get(Ids::WK_BUILDER_COUNT), Count_Found(statistics.builders, *this));
    Set_Item(Ids::Get(Ids::WK_STONE_MINER_COUNT), Count_Found(statistics.goldMiners, *this));
    Set_Item(Ids::Get(Ids::WK_GOLD_MINER_COUNT), Count_Found(statistics.miners, *this));
    Set_Item(Ids::Get(Ids::WK_IDLE_PEASANT_COUNT), Count_Found(statistics.idle, *this));
    lastStatisticsTime = now;
  }
  // Farmers and food support are renewed on every call, outside the period and whether or not
  // statistics are wanted. The count is stored first, so an equation that reads it sees this
  // tick's value.
  Set_Item(Ids::Get(Ids::WK_NUMBER_OF_FARMERS), Count_Found(statistics.farmers, *this));
  Set_Item(Ids::Get(Ids::WK_FOOD_SUPPORT_VALUE),
           statistics.foodSupport != nullptr ? statistics.foodSupport->Evaluate_Server(*this) : 0.0f);
}

// When the base answers false the objects are left as they are. The lists hold no cities; those
// are the base class's concern.
bool Server_Player::Enable() {
  if (!Server_City_Manager::Enable()) {
    return false;
  }
  for (const std::vector<Server_Side_Object *> &list : lists) {
    for (Server_Side_Object *const object : list) {
      object->Enable();
    }
  }
  return true;
}

void Server_Player::Disable() {
  Server_City_Manager::Disable();
  for (const std::vector<Server_Side_Object *> &list : lists) {
    for (Server_Side_Object *const object : list) {
      object->Disable();
    }
  }
}

// Deletes nothing: the level is told and the player object lives on in it. Without a level there
// is nobody to tell.
void Server_Player::Remove() {
  if (Server_Level *const level = Level()) {
    level->Player_Terminated(this);
  }
}

bool Server_Player::Finder_Filter(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) {
  // A disabled player, or one out of the game, hides everything it owns from searches, whatever
  // class is asked for.
  if (Is_Disabled() || Is_Out_Of_Game()) {
    return false;
  }
  // The object classes of the finders.
  enum : int32_t { ANY, CHARACTER, BUILDING, MISSILE, CONTAINER, PROP, MARKER, FORMATION, CITY, BUILDING_MARKER, TOWN, ARMY };
  // A search of the immediate level sees only what the player holds directly; a deeper one also
  // passes through the groups and settlements that may hold the wanted class.
  const bool deeper = !filter.Immediate_Level();
  // Stands in for a list that is not to be searched. Its address is passed on below, so it must
  // live until the call has returned, and the lambda has to return a reference rather than a copy.
  const std::vector<Server_Side_Object *> none;
  const auto unless_immediate = [&](const std::vector<Server_Side_Object *> &list) -> const auto & {
    return deeper ? list : none;
  };
  // The classes are matched by value, from ANY as 0 to ARMY as 11, so the order of the enumerators
  // is fixed by the numbers the finders carry.
  switch (filter.Object_Class()) {
    case ANY:
      // Offers every list even for a search of the immediate level; how far to go down is then up
      // to each member's own filter.
      return Offer_To_Members({&lists[CHARACTERS], &lists[FORMATIONS], &lists[ARMIES], &lists[TOWNS], &Cities(),
                               &lists[BUILDINGS], &lists[BUILDING_MARKERS], &lists[MISSILES], &lists[CONTAINERS],
                               &lists[PROPS], &lists[MARKERS]},
                              filter, results);
    case CHARACTER:
      return Offer_To_Members({&lists[CHARACTERS], &unless_immediate(lists[FORMATIONS]),
                               &unless_immediate(lists[ARMIES]), &unless_immediate(lists[TOWNS]),
                               &unless_immediate(Cities())},
                              filter, results);
    case BUILDING:
      return Offer_To_Members({&lists[BUILDINGS], &unless_immediate(lists[TOWNS]), &unless_immediate(Cities())},
                              filter, results);
    case BUILDING_MARKER:
      return Offer_To_Members({&lists[BUILDING_MARKERS], &unless_immediate(lists[TOWNS]), &unless_immediate(Cities())},
                              filter, results);
    case MISSILE:
      return Offer_To_Members({&lists[MISSILES]}, filter, results);
    case CONTAINER:
      return Offer_To_Members({&lists[CONTAINERS]}, filter, results);
    case PROP:
      return Offer_To_Members({&lists[PROPS]}, filter, results);
    case MARKER:
      return Offer_To_Members({&lists[MARKERS]}, filter, results);
    case FORMATION:
      return Offer_To_Members({&lists[FORMATIONS], &unless_immediate(lists[ARMIES])}, filter, results);
    case CITY:
      return Offer_To_Members({&Cities()}, filter, results);
    case TOWN:
      return Offer_To_Members({&lists[TOWNS]}, filter, results);
    case ARMY: {
      // The armies are tested first and then, in a deeper search, asked for armies among their own
      // members. The second call stands to the left of the or, so it runs even when the first has
      // found something.
      const bool found = Test_Armies(filter, results);
      return Offer_To_Members({&unless_immediate(lists[ARMIES])}, filter, results) || found;
    }
    default:
      return false;
  }
}

// Each member of the lists, in their order, is asked for itself or, for a
// group, for its own members.
bool Server_Player::Offer_To_Members(std::initializer_list<const std::vector<Server_Side_Object *> *> memberLists,
                                     const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) {
  bool found = false;
  for (const std::vector<Server_Side_Object *> *const list : memberLists) {
    for (Server_Side_Object *const member : *list) {
      // The call stands before the or on purpose: the other way round, the first hit would keep
      // all later members from being asked.
      found = member->Finder_Filter(filter, results) || found;
    }
  }
  return found;
}

// An army answers for itself as well as for its members.
bool Server_Player::Test_Armies(const Server_Subordinate_Finder &filter, std::list<Server_Side_Object *> &results) {
  bool found = false;
  for (Server_Side_Object *const army : lists[ARMIES]) {
    // A candidate passes with any score above zero; zero itself is a refusal.
    if (!army->Is_Terminated() && filter.Test_Candidate(*army) > 0.0f) {
      results.push_back(army);
      found = true;
    }
  }
  return found;
}

bool Server_Player::Handle_Message(const uint8_t code, Network_Packet &packet, Server_Side_Object *const sender) {
  // An empty optional means the code is not one of the player's messages. A false inside it is
  // still an answer and ends the matter, so the city manager does not read on in a packet already
  // used.
  if (const std::optional<bool> read = Player_Messages::Handle(*this, code, packet, sender)) {
    return *read;
  }
  return Server_City_Manager::Handle_Message(code, packet, sender);
}

bool Server_Player::Skip_Refused_Message(const uint8_t code, Network_Packet &packet) {
  if (const std::optional<bool> read = Player_Messages::Skip(code, packet)) {
    return *read;
  }
  return Server_City_Manager::Skip_Refused_Message(code, packet);
}

// The reader has to take the fields in exactly this order, since nothing in the packet marks them.
// A field added here needs its counterpart on the receiving side.
void Server_Player::Write_Creation_State(Network_Packet &packet) {
  Server_Side_Object::Write_Creation_State(packet);
  Server_City_Manager::Write_Creation_State(packet);
  packet.Write_String(Name());
  packet.Write_Int32(colourIndex);
  packet.Write_Wide_String(displayName);
  // Copies raw memory: 12 bytes are the three floats of the position, the 8 after them the two of
  // the heading. A change to either type's layout would change the message.
  packet.Write_Bytes(&startCameraPosition, 12);
  packet.Write_Bytes(&startCameraHeading, 8);
  std::vector<int32_t> ids;
  for (const Kind kind : LISTED_KINDS) {
    for (Server_Side_Object *const object : lists[kind]) {
      if (kind == MARKERS) {
        void *part = nullptr;
        const Marker_Blueprint *const blueprint =
            object->Query_Interface(SERVER_MANIFESTATION_ID, &part)
                ? dynamic_cast<const Marker_Blueprint *>(static_cast<Server_Manifestation *>(part)->Blueprint())
                : nullptr;
        // Holds back only markers whose blueprint says so; a marker with no marker blueprint is
        // still listed.
        if (blueprint != nullptr && !blueprint->Get_Sent_To_Clients()) {
          continue;
        }
      }
      ids.push_back(object->Network_Id());
    }
  }
  // The count goes ahead of the ids, which is why they are gathered first: held-back markers must
  // not be counted.
  packet.Write_Int32(static_cast<int32_t>(ids.size()));
  for (const int32_t id : ids) {
    packet.Write_Int32(id);
  }
}

// Any other update code writes nothing and leaves the packet as it was.
void Server_Player::Write_Update(Network_Packet &packet, const uint8_t updateCode) {
  if (updateCode == UPDATE_ITEMS) {
    Server_City_Manager::Write_Update(packet, updateCode);
  }
}

// --- Making objects and paying for them.

Server_Side_Object *Server_Player::Try_Create_Owned_Object(Manifestor_Blueprint *const blueprint,
                                                           const Vec3<float> &position, const Camera_Heading heading) {
  // Tests the place only, turned the way the object will face. Neither this method nor
  // Create_Owned_Object looks at the cost; Can_Afford and Deduct_Cost are the caller's business.
  if (blueprint == nullptr || !blueprint->Server_Position_Allowed(position, heading.facing, Network_Id())) {
    return nullptr;
  }
  return Create_Owned_Object(blueprint, position, heading);
}

// Puts the object in its place before it joins, so the player adopts it where it stands, and
// announces it only after joining, so a refused object is never made known. Null means no
// blueprint, no level, no object made or a refusal to join.
Server_Side_Object *Server_Player::Create_Owned_Object(Manifestor_Blueprint *const blueprint,
                                                       const Vec3<float> &position, const Camera_Heading heading) {
  Server_Level *const level = Level();
  if (blueprint == nullptr || level == nullptr) {
    return nullptr;
  }
  // The id is spent even when the object is refused.
  const int32_t id = level->Take_Network_Id();
  Server_Side_Object *const object = blueprint->Create_Server_Object(static_cast<uint32_t>(id));
  if (object == nullptr) {
    return nullptr;
  }
  // A new object starts with its blueprint's look and its own reactions.
  object->Add_Blueprint_Reactions();
  Place_New_Object(*object, position, heading);
  if (!object->Join(this)) {
    delete object;
    return nullptr;
  }
  if (Server *const server = Server::Instance()) {
    server->Announce_Object(*object);
  }
  // Start comes after the announcement, so anything it sends concerns an object that has already
  // been made known.
  object->Start();
  // A body made in play sees, and is seen, at once rather than in its phase.
  void *part = nullptr;
  if (object->Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part)) {
    Sight_Proximity::Update_Proximity(*static_cast<Server_Physical_Object *>(part));
  }
  return object;
}

// A body enters the collision schedule where it stands from now on, and a
// character claims that spot, so that the next one made beside it in the
// same tick is not given the same place to walk to.
void Server_Player::Place_New_Object(Server_Side_Object &object, const Vec3<float> &position,
                                     const Camera_Heading heading) {
  void *part = nullptr;
  // An object without a place in the world leaves here, and its heading is not set either.
  if (!object.Query_Interface(Server_Spatial::SERVER_SPATIAL_ID, &part)) {
    return;
  }
  Server_Spatial &spatial = *static_cast<Server_Spatial *>(part);
  // A missile flies from where it is put; only bodies that stand are put
  // down on the ground.
  if (Answers(object, SERVER_PHYSICAL_OBJECT_ID) && !Answers(object, Server_Missile::SERVER_MISSILE_ID)) {
    static_cast<Server_Physical_Object *>(Part_Of(object, SERVER_PHYSICAL_OBJECT_ID))
        ->Place(Time_Manager::Server_Clock().Current_Time(), position);
    if (object.Query_Interface(SERVER_CHARACTER_ID, &part)) {
      // The claim is a spot on the ground plane, x and z; the height plays no part in it.
      static_cast<Server_Character *>(part)->Claim_Destination({position.x, position.z});
    }
  } else {
    spatial.Set_Position(position, true);
  }
  if (object.Query_Interface(Server_Directional::SERVER_DIRECTIONAL_ID, &part)) {
    static_cast<Server_Directional *>(part)->Set_Heading(heading.pitch, heading.facing, true);
  }
}

// Checks everything that can be checked before taking an id, then lets the parent adopt the empty
// formation and only afterwards brings in the units. Every failure gives null, but the event is
// raised only for a refusal by the parent or a failed form-up, not for too few units.
Server_Side_Object *Server_Player::Create_Formation(const std::vector<Server_Side_Object *> &units, const int32_t type,
                                                    Server_Side_Object *const parent) {
  Server_Level *const level = Level();
  if (units.size() < Server_Formation::SMALLEST || parent == nullptr || level == nullptr) {
    return nullptr;
  }
  // Units already standing in a formation stay there, as if they refused.
  // When every unit would be refused nothing is made: the same form-up
  // message sent again would otherwise leave an empty formation behind.
  const std::vector<Server_Side_Object *> members = Server_Formation::Candidates(units);
  if (members.empty()) {
    return nullptr;
  }
  const int32_t layout = Server_Formation::Layout_Type_Of(type);
  // The line serves as the fallback: a layout that is neither column, orb nor wedge gets its
  // blueprint.
  Formation_Blueprint *blueprint = Well_Known_Blueprints::Line_Formation;
  if (layout == Server_Formation::TYPE_COLUMN) {
    blueprint = Well_Known_Blueprints::Column_Formation;
  } else if (layout == Server_Formation::TYPE_ORB) {
    blueprint = Well_Known_Blueprints::Orb_Formation;
  } else if (layout == Server_Formation::TYPE_WEDGE) {
    blueprint = Well_Known_Blueprints::Wedge_Formation;
  }
  const int32_t id = level->Take_Network_Id();
  auto *const formation = new Server_Formation(id, blueprint);
  // Still empty and unannounced at this point, so a refused formation can simply be deleted.
  if (!parent->Adopt(formation)) {
    delete formation;
    Raise_Event(EVENT_ON_FORM_UP_FAILED, nullptr);
    return nullptr;
  }
  for (Server_Side_Object *const unit : members) {
    // A unit may refuse, so the number of members is read from the formation afterwards and not
    // taken from the list of candidates.
    formation->Adopt(unit);
  }
  // Too few members left after the refusals to take a shape: the formation
  // stands all the same, unarranged.
  if (formation->Members().size() >= Server_Formation::SMALLEST && !formation->Request_Form_Up(layout, true)) {
    Raise_Event(EVENT_ON_FORM_UP_FAILED, nullptr);
    return nullptr;
  }
  formation->Start();
  if (Server *const server = Server::Instance()) {
    server->Announce_Object(*formation);
  }
  // Carries five bytes, the message code and the four of the layout. It goes out after the
  // announcement, so that it refers to a formation already made known.
  Network_Packet packet(16);
  const uint8_t message = MESSAGE_FORMATION_CREATED;
  packet.Write_Bytes(&message, 1);
  packet.Write_Int32(layout);
  formation->Send_Packet(packet);
  formation->Raise_Event(EVENT_ON_SPAWN, nullptr);
  return formation;
}

bool Server_Player::Can_Afford(const Item_Bearer_Blueprint &blueprint) {
  for (const Cost_Pair &pair : COST_PAIRS) {
    const float cost = blueprint.Get_Starting_Amount(Well_Known_Item_Ids::Get(pair.cost));
    // A resource that costs nothing is passed over, so a stock below zero does not stand in the
    // way of something that does not need it.
    if (cost == 0.0f) {
      continue;
    }
    // Having exactly the price is enough. With 100 gold and 49 wood against a price of 100 and 50,
    // gold passes and wood refuses.
    if (Get_Item(Well_Known_Item_Ids::Get(pair.stock)) < cost) {
      return false;
    }
  }
  return true;
}

// Does not test the stock, which can fall below zero, so Can_Afford has to be asked first. A stock
// of 120 less a cost of 100 leaves 20.
void Server_Player::Deduct_Cost(const Item_Bearer_Blueprint &blueprint) {
  for (const Cost_Pair &pair : COST_PAIRS) {
    const int16_t stock = Well_Known_Item_Ids::Get(pair.stock);
    Set_Item(stock, Get_Item(stock) - blueprint.Get_Starting_Amount(Well_Known_Item_Ids::Get(pair.cost)));
  }
}

// Reverses Deduct_Cost with the same blueprint: 20 left and 100 given back make 120 again. Another
// blueprint would return a different sum.
void Server_Player::Refund_Cost(const Item_Bearer_Blueprint &blueprint) {
  for (const Cost_Pair &pair : COST_PAIRS) {
    const int16_t stock = Well_Known_Item_Ids::Get(pair.stock);
    Set_Item(stock, Get_Item(stock) + blueprint.Get_Starting_Amount(Well_Known_Item_Ids::Get(pair.cost)));
  }
}

// --- Diplomacy.

int32_t Server_Player::Get_Diplomatic_Status(const Server_Player *const other) const { return relations.Status(other); }

// An owner that is not a player becomes null in the cast, and the relations are then asked about
// null.
int32_t Server_Player::Diplomatic_Status_Towards(const Server_Owner *const other) const {
  return Get_Diplomatic_Status(dynamic_cast<const Server_Player *>(other));
}

// Ignores null, the player itself and a status that already holds, so setting the same status
// twice has no further effect. The other player's relations are handed over as well, since a
// status concerns both sides.
void Server_Player::Set_Diplomatic_Status(Server_Player *const other, const int32_t status) {
  if (other == nullptr || other == this || Get_Diplomatic_Status(other) == status) {
    return;
  }
  relations.Set_Status(this, other, other->relations, status);
}

int32_t Server_Player::Get_Diplomatic_Offer(const Server_Player *const other) const { return relations.Offer(other); }

// Unlike a status, an offer is recorded on this player's side alone.
void Server_Player::Set_Diplomatic_Offer(Server_Player *const other, const int32_t offer) {
  if (other != nullptr && other != this) {
    relations.Set_Offer(other, offer);
  }
}

void Server_Player::Withdraw_Diplomatic_Offer(Server_Player *const other) { relations.Erase_Offer(other); }

// Sends nothing when the player has no user object or one that does not answer as a Server_User.
void Server_Player::Send_User_State() {
  void *part = nullptr;
  if (user == nullptr || !user->Query_Interface(Server_User::SERVER_USER_ID, &part)) {
    return;
  }
  const std::vector<uint8_t> bytes = static_cast<Server_User *>(part)->Write_State_File();
  // The content takes one byte of code, four of length and then the state, so the 8 extra bytes
  // are enough: a state of 100 bytes fills 105 of 108.
  Network_Packet packet(static_cast<uint32_t>(bytes.size()) + 8);
  const uint8_t message = MESSAGE_USER_STATE;
  packet.Write_Bytes(&message, 1);
  packet.Write_Int32(static_cast<int32_t>(bytes.size()));
  packet.Write_Bytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  Send_Packet(packet);
}

// Sends two notices: a bare code through Send_Message_Code, and a packet addressed to this player
// by its own id, the latter only while a server exists.
void Server_Player::Mark_Out_Of_Game() {
  outOfGame = true;
  Send_Message_Code(CODE_OUT_OF_GAME);
  if (Server *const server = Server::Instance()) {
    Network_Packet packet(8);
    const uint8_t message = MESSAGE_OUT_OF_GAME;
    packet.Write_Bytes(&message, 1);
    server->Send_To_Player(this, Network_Id(), packet);
  }
}

// --- Settlements and regrouping.

Server_Side_Object *Server_Player::Find_Nearest_Settlement(const Vec3<float> &position) const {
  float townDistance = 0.0f;
  float cityDistance = 0.0f;
  bool townPlaced = false;
  bool cityPlaced = false;
  Server_Side_Object *const town = Nearest_Of(lists[TOWNS], position, townDistance, townPlaced);
  Server_Side_Object *const city = Nearest_Of(Cities(), position, cityDistance, cityPlaced);
  // With one sort missing the other is the answer, even without a place; null comes back only when
  // the player has neither.
  if (town == nullptr || city == nullptr) {
    return town != nullptr ? town : city;
  }
  // A town wins a tie. Town at 50 and city at 40 gives the city, both at 40 gives the town, and a
  // city without a place never beats a town.
  const bool cityNearer = cityPlaced && (!townPlaced || cityDistance < townDistance);
  return cityNearer ? city : town;
}

// Moves a member one step along its possible holders, sorted by distance, so that repeated calls
// go round all of them. Nothing happens for null or for a member without a position.
void Server_Player::Reassign_Member(Server_Side_Object *const member, const bool farther) {
  const Vec3<float> *const place = member != nullptr ? Player_Position_Of(*member) : nullptr;
  if (place == nullptr || !Answers(*member, Server_Spatial::SERVER_SPATIAL_ID)) {
    return;
  }
  std::vector<std::pair<float, Server_Side_Object *>> candidates;
  const auto add = [&](const std::vector<Server_Side_Object *> &list) {
    for (Server_Side_Object *const candidate : list) {
      // A holder without a position cannot be put in order of distance and is left out.
      if (const Vec3<float> *const at = Player_Position_Of(*candidate)) {
        candidates.emplace_back(Player_Distance(*at, *place), candidate);
      }
    }
  };
  // Formations are offered armies only, buildings only towns and cities, and other members all
  // three.
  if (!Answers(*member, SERVER_FORMATION_ID)) {
    add(lists[TOWNS]);
    add(Cities());
  }
  if (!Answers(*member, SERVER_BUILDING_ID)) {
    add(lists[ARMIES]);
  }
  if (candidates.empty()) {
    return;
  }
  // The stable sort keeps holders at equal distance in the order they were added, so a further
  // step does not depend on chance.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  const auto current = std::find_if(candidates.begin(), candidates.end(),
                                    [member](const auto &entry) { return entry.second == member->Controller(); });
  Server_Side_Object *chosen = nullptr;
  // A member whose holder is not among the candidates, such as one held by the player itself,
  // starts at an end of the row: the farthest or the nearest.
  if (current == candidates.end()) {
    chosen = farther ? candidates.back().second : candidates.front().second;
  } else if (farther) {
    // Both directions wrap round. With holders at 10, 20 and 30 and the member at 20, farther
    // gives 30 and nearer 10; from 30, farther returns to 10. A sole candidate that is already the
    // holder is chosen again.
    chosen = current + 1 == candidates.end() ? candidates.front().second : (current + 1)->second;
  } else {
    chosen = current == candidates.begin() ? candidates.back().second : (current - 1)->second;
  }
  if (Server *const server = Server::Instance()) {
    // Only registers the transfer with the server; this method does not itself change the lists or
    // the member's controller.
    server->Register_Transfer(member, chosen);
  }
}

Server_Player *Server_Player::Find_Player_By_Id(const std::vector<Server_Player *> &players, const int32_t networkId) {
  for (Server_Player *const player : players) {
    if (player->Network_Id() == networkId) {
      return player;
    }
  }
  return nullptr;
}

// --- Flags and plain state.

uint8_t Server_Player::Player_Flag(const int32_t index) const {
  // An index out of range reads as a flag that is not set, and the setter below ignores one, so
  // neither touches memory outside the array.
  return index >= 0 && index < FLAG_COUNT ? playerFlags[index] : 0;
}

void Server_Player::Set_Player_Flag(const int32_t index, const uint8_t value) {
  if (index >= 0 && index < FLAG_COUNT) {
    playerFlags[index] = value;
  }
}

// Packs the flags into bits, flag 0 lowest: flags 0 and 3 set give 1 + 8 = 9. The shift needs
// FLAG_COUNT to stay within 32.
uint32_t Server_Player::Cheat_Flags() const {
  uint32_t flags = 0;
  for (int32_t index = 0; index < FLAG_COUNT; ++index) {
    if (playerFlags[index] != 0) {
      flags |= 1u << index;
    }
  }
  return flags;
}

// Replaces all the flags and does not merge: 9 sets flags 0 and 3 and clears the others. Bits
// beyond FLAG_COUNT are dropped, and a flag that held a value such as 5 comes back from a round
// trip as 1.
void Server_Player::Set_Cheat_Flags(const uint32_t flags) {
  for (int32_t index = 0; index < FLAG_COUNT; ++index) {
    playerFlags[index] = (flags >> index) & 1u;
  }
}

void Server_Player::Set_Colour_Index(const int32_t index) {
  // Anything out of range, COLOUR_COUNT itself included, falls back to the first colour.
  colourIndex = index >= 0 && index < COLOUR_COUNT ? index : 0;
}

// Only stores the values. They reach a client with Write_Creation_State, and a later change sends
// nothing from here.
void Server_Player::Set_Start_Camera(const Vec3<float> &position, const Camera_Heading heading) {
  startCameraPosition = position;
  startCameraHeading = heading;
}
