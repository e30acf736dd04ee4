/*
 * Keeps a player's replica on the client: the objects it holds, its relations to other players,
 * its sight grants, its disguised objects and its cheat flags. Server messages enter through
 * Handle_Message, whose longer payloads go to reading helpers of this class that check the packet
 * for errors before the player changes. Members enter through Add_Member, and searches, enabling
 * and sight refreshes then walk that one list. Objects named by network id are looked up through
 * the client, and ids it does not know are passed over. Changes that matter to the interface are
 * reported to the window news when one is installed.
 */
#include "players/Client_Player.h"

#include "objects/Client_Missile_Trajectory.h"
#include "objects/Client_Physical_Object.h"
#include "objects/Schematic_Registry.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Client_Minimap.h"
#include "clientserver/Client_Object_Finder.h"
#include "clientserver/Client_World.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Server.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Game_Set.h"
#include "gameset/Object_Class_Code.h"
#include "gameset/Player_Blueprint.h"
#include "objects/Client_Missile_Trajectory.h"
#include "gameset/Item_Declaration_Registry.h"
#include "players/CUserProfileManager.h"
#include "players/Client_Group_Members.h"
#include "players/Player_Interface_Messages.h"
#include "players/Player_Messages.h"
#include "terrain/Landscape.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "players/Client_Level.h"
#include "players/Player_Window_News.h"
#include "players/Server_Player.h"
#include "players/User_Profile.h"

#include <algorithm>
#include <optional>

namespace {

// The interface ids of the kinds a player holds as members, in the order
// they are tried.
constexpr int32_t MEMBER_KIND_IDS[] = {1018, 1015, 1013, 1007, 1014, 1001, 1020, 1016, 1019, 1017, 1021};
constexpr int32_t CLIENT_USER_ID = 1026;
constexpr int32_t CLIENT_PHYSICAL_OBJECT_ID = 1002;
// Serves both Reapply_Disable and the subordinate searches, so it belongs with the list below as
// well.
constexpr int32_t CLIENT_BUILDING_ID = 1013;

// The replicas' ids of the kinds a subordinate search asks for.
constexpr int32_t CLIENT_FORMATION_ID = 1001;
constexpr int32_t CLIENT_TOWN_ID = 1007;
constexpr int32_t CLIENT_BUILDING_MARKER_ID = 1014;
constexpr int32_t CLIENT_CHARACTER_ID = 1015;
constexpr int32_t CLIENT_CONTAINER_ID = 1016;
constexpr int32_t CLIENT_MARKER_ID = 1017;
constexpr int32_t CLIENT_MISSILE_ID = 1018;
constexpr int32_t CLIENT_PROP_ID = 1019;
constexpr int32_t CLIENT_ARMY_ID = 1020;
constexpr int32_t CLIENT_CITY_ID = 1021;

// The kind a member was adopted as: the first of the member kinds it answers.
int32_t Member_Kind(Client_Side_Object &member) {
  // The answer of Query_Interface alone counts here; part is just the place it writes to. A member
  // that answers both 1013 and 1007 counts as 1013, which comes first in the list. A kind missing
  // from MEMBER_KIND_IDS can never be returned, so a search for it would find nothing.
  void *part = nullptr;
  for (const int32_t kind : MEMBER_KIND_IDS) {
    if (member.Query_Interface(kind, &part)) {
      return kind;
    }
  }
  // 0 is not among the member kinds, so a member that ends here matches no search.
  return 0;
}

}  // namespace

// The sort of player is told by the blueprint's name alone. A null blueprint, or one with another
// name, leaves human, neutral and baresark all false.
Client_Player::Client_Player(const int32_t networkId, Manifestor_Blueprint *const blueprint)
    : Client_Side_Object(networkId), Client_Manifestation(networkId, blueprint),
      Client_City_Manager(networkId, blueprint), schematics(std::make_unique<Schematic_Registry>()) {
  // Stands until Read_Creation_State brings the player's own name.
  Set_Name("unknown");
  // A player is its own controller.
  Client_Side_Object::Set_Controller(this);
  const std::string blueprintName = blueprint != nullptr ? blueprint->Get_Name() : std::string();
  human = blueprintName == "Human Player";
  neutral = blueprintName == "Neutral Player";
  baresark = blueprintName == "Baresark Player";
}

// The order counts: other players are reached through the level while this one still has its
// owner, then the player leaves the level, then lets its members go, and last clears itself from
// the relations it still lists.
Client_Player::~Client_Player() {
  // An offer toward this player is held by the offering player alone, so
  // every player of the level lets go of this one.
  void *part = nullptr;
  if (Owner() != nullptr && Owner()->Query_Interface(Client_Level::CLIENT_LEVEL_ID, &part)) {
    for (Client_Player *const other : static_cast<Client_Level *>(part)->Players()) {
      if (other != this) {
        other->relations.Forget(this);
      }
    }
  }
  // After this the level can no longer be reached through Owner(), so the loop above has to come
  // first.
  Release_From_Owner();
  // The list is moved out before the members are released, so whatever a release does to members
  // cannot disturb the loop below.
  const std::vector<Client_Side_Object *> held = std::move(members);
  members.clear();
  // A member outliving its player (a world state dropped whole) must not
  // reach back to it; its cities belong to the client, not to the manager
  // part, which would delete what it still holds.
  for (Client_Side_Object *const member : held) {
    Remove_City(member);
    // Owner and controller are tested apart: a member that has passed to another owner or
    // controller in the meantime keeps it.
    if (member->Owner() == this) {
      member->Release_From_Owner();
    }
    if (member->Controller() == this) {
      member->Release_From_Controller();
    }
  }
  // Reaches players the level's list did not give, for instance when there was no owner. The calls
  // change the relations of the others, not the maps being walked here.
  for (const auto &[other, status] : relations.Statuses()) {
    other->relations.Forget(this);
  }
  for (const auto &[other, offer] : relations.Offers()) {
    other->relations.Forget(this);
  }
}

// The pointer stored is that of a Client_Player, so a caller must cast the void pointer back to
// exactly that class, as Find_Other does.
bool Client_Player::Query_Interface(const int32_t interfaceId, void **const part) {
  if (interfaceId == CLIENT_PLAYER_ID) {
    *part = this;
    return true;
  }
  return Client_City_Manager::Query_Interface(interfaceId, part);
}

// A null blueprint or one of another class fails the cast, and the present blueprint stays.
void Client_Player::Set_Blueprint(Manifestor_Blueprint *const newBlueprint) {
  if (dynamic_cast<Player_Blueprint *>(newBlueprint) != nullptr) {
    Client_Order_Processor::Set_Blueprint(newBlueprint);
  }
}

// The reads follow the order of the state on the wire. Members are read at two places, before the
// name and again after the camera start, and a failure in either fails the whole state.
bool Client_Player::Read_Creation_State(Network_Packet &packet) {
  if (!Client_Side_Object::Read_Creation_State(packet) || !Read_Items(packet) || !Read_Members(packet)) {
    return false;
  }
  std::string playerName;
  packet.Read_String(playerName);
  const int32_t colour = packet.Read_Int32();
  packet.Read_Wide_String(displayName);
  // The camera's start is copied as raw bytes, 12 for the position and 8 for the direction, so
  // both fields must keep exactly these sizes.
  packet.Read_Bytes(&cameraStartPosition, 12);
  packet.Read_Bytes(cameraStartDirection.data(), 8);
  if (packet.Has_Error()) {
    return false;
  }
  Set_Name(playerName);
  // A colour outside 0 to COLOUR_COUNT - 1 falls back to 0, so the index can be used in a table
  // without another check; -1 and COLOUR_COUNT both become 0.
  colourIndex = colour >= 0 && colour < COLOUR_COUNT ? colour : 0;
  return Read_Members(packet);
}

// When the server runs in the same process, the replica takes over the revealed, concealed and
// discovered objects from its server twin before the disable is applied again. Without a server, a
// client or a twin that is a player, only the base class's part is done.
void Client_Player::Reapply_Disable() {
  const Server *const server = Server::Instance();
  const Client *const client = Client::Instance();
  Server_Side_Object *const twin = server != nullptr ? server->Find_Object(Network_Id()) : nullptr;
  void *part = nullptr;
  if (client != nullptr && twin != nullptr && twin->Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
    const Server_Player &loaded = *static_cast<Server_Player *>(part);
    // An id counts only if this client has a replica for it and the replica answers the wanted
    // kind; others are passed over.
    const auto known = [client](const int32_t id, const int32_t kind) {
      Client_Side_Object *const object = client->Find_Object(id);
      void *found = nullptr;
      return object != nullptr && object->Query_Interface(kind, &found);
    };
    const std::vector<float> &revealed = loaded.Revealed_Objects();
    // Three floats make one entry: id, duration, radius. An incomplete entry at the end is
    // dropped: with 7 floats the loop takes those at 0 and 3 and stops at 6, since 8 is not below
    // 7.
    for (size_t i = 0; i + 2 < revealed.size(); i += 3) {
      const int32_t id = static_cast<int32_t>(revealed[i]);
      if (known(id, CLIENT_PHYSICAL_OBJECT_ID)) {
        // The second value goes in as a duration, so it is counted from the client's present time,
        // and -1 still means for ever.
        Store_Grant(id, revealed[i + 1], static_cast<int32_t>(revealed[i + 2]));
      }
    }
    for (const int32_t id : loaded.Concealed_Objects()) {
      if (known(id, CLIENT_PHYSICAL_OBJECT_ID)) {
        Add_Disguised_Object(id);
      }
    }
    for (const int32_t id : loaded.Discovered_Buildings()) {
      if (known(id, CLIENT_BUILDING_ID)) {
        Add_Discovered_Building(id);
      }
    }
    // Done once after the lists are taken over, and spared when the player has no grants.
    if (!sightGrants.empty()) {
      Refresh_Sight();
    }
  }
  Client_Order_Processor::Reapply_Disable();
}

bool Client_Player::Enable() {
  Client_Order_Processor::Enable();
  // Disabling is counted. While some of the count is left, the members are not touched and the
  // answer is false.
  if (Disable_Count() != 0) {
    return false;
  }
  // Walks a copy, so a member that joins or leaves while being enabled does not upset the loop.
  // Disable does the same.
  for (Client_Side_Object *const member : std::vector<Client_Side_Object *>(members)) {
    member->Enable();
  }
  return true;
}

void Client_Player::Disable() {
  Client_Order_Processor::Disable();
  for (Client_Side_Object *const member : std::vector<Client_Side_Object *>(members)) {
    member->Disable();
  }
}

// Ends the sight grants whose time has passed. They are gathered first and erased afterwards,
// because erasing from the map while walking it would invalidate the iterator.
void Client_Player::Frame_Update(const float clientTime) {
  std::vector<int32_t> lapsed;
  for (const auto &[id, grant] : sightGrants) {
    // An expiry of -1 never lapses. The comparison is strict: a grant that expires at 30.0 still
    // holds at 30.0 and goes at the first later frame.
    if (grant.expiry != -1.0f && grant.expiry < clientTime) {
      lapsed.push_back(id);
    }
  }
  const Client *const client = Client::Instance();
  for (const int32_t id : lapsed) {
    // The grant goes before the body refreshes its sight, so the body cannot find it any more. The
    // entry is erased even when the object itself is no longer known.
    sightGrants.erase(id);
    Client_Side_Object *const object = client != nullptr ? client->Find_Object(id) : nullptr;
    if (auto *const body = dynamic_cast<Client_Physical_Object *>(object)) {
      body->Refresh_Sight(nullptr);
    }
  }
}

// Turns a duration into a time on the client clock: 20 at time 100 gives an expiry of 120, while
// -1 is kept as it is. A duration of 0 expires now and is cleared by the next frame with a later
// time. An earlier grant for the same object is overwritten.
void Client_Player::Store_Grant(const int32_t objectId, const float duration, const int32_t radius) {
  const float expiry = duration == -1.0f ? -1.0f : Time_Manager::Client_Clock().Current_Time() + duration;
  sightGrants[objectId] = {expiry, radius};
}

// The disguised objects choose their look again as this player sees them. Ids without a physical
// replica give null in the cast and are skipped.
void Client_Player::Refresh_Appearances() {
  const Client *const client = Client::Instance();
  if (client == nullptr) {
    return;
  }
  for (const int32_t id : disguisedObjects) {
    if (auto *const body = dynamic_cast<Client_Physical_Object *>(client->Find_Object(id))) {
      body->Choose_Appearance(this);
    }
  }
}

// Refreshes first the bodies the player holds, then those granted to it. Groups are opened with a
// stack instead of recursion; entries are pushed in reverse, so that members A, B, C are also
// handled as A, B, C.
void Client_Player::Refresh_Sight() {
  const Client *const client = Client::Instance();
  if (client == nullptr) {
    return;
  }
  const auto refresh = [](Client_Side_Object *const object, const Client_Player *const viewer) {
    if (auto *const body = dynamic_cast<Client_Physical_Object *>(object)) {
      body->Refresh_Sight(viewer);
    }
  };
  // Groups see through their members, however deep they are held.
  std::vector<Client_Side_Object *> pending(members.rbegin(), members.rend());
  std::vector<Client_Side_Object *> held;
  while (!pending.empty()) {
    Client_Side_Object *const member = pending.back();
    pending.pop_back();
    // The members of a group go on top of the stack, so they are dealt with before whatever
    // follows the group. The held vector is reused from one group to the next.
    if (Client_Group_Members(*member, held)) {
      pending.insert(pending.end(), held.rbegin(), held.rend());
    } else {
      refresh(member, nullptr);
    }
  }
  // Granted bodies are told of a viewer only when this is the local player; for other players they
  // get null, as the held members do.
  const Client_Player *const viewer = client->Local_Player() == this ? this : nullptr;
  for (const auto &[id, grant] : sightGrants) {
    refresh(client->Find_Object(id), viewer);
  }
}

// A user is tried for first, then the member kinds, and what is neither goes to the base class.
// The object is asked at once, so it must not be null.
bool Client_Player::Add_Member(Client_Side_Object *const object) {
  void *part = nullptr;
  if (object->Query_Interface(CLIENT_USER_ID, &part)) {
    // The user is kept apart from members, so searches, enabling and disabling do not reach it.
    user = object;
    object->Set_Owner(this);
    // The server waits for every client's local user before the game runs.
    if (const CUserProfileManager *const profiles = CUserProfileManager::GetInstance()) {
      if (User_Profile *const profile = profiles->GetCurrentProfile()) {
        profile->User_Arrived(this);
      }
    }
    return true;
  }
  for (const int32_t kind : MEMBER_KIND_IDS) {
    if (object->Query_Interface(kind, &part)) {
      // A city goes to the manager part too. A new owner releases the
      // object from the old one, so a member held already is not owned
      // again: that would drop it from the lists.
      if (!Add_City(object)) {
        object->Set_Controller(this);
        if (object->Owner() != this) {
          object->Set_Owner(this);
        }
      }
      // An object handed over twice is listed once and keeps its first place, which the searches
      // rely on for their order.
      if (std::find(members.begin(), members.end(), object) == members.end()) {
        members.push_back(object);
      }
      return true;
    }
  }
  return Client_Order_Processor::Add_Member(object);
}

void Client_Player::On_Destroyed() {
  Client_City_Manager::On_Destroyed();
  if (Player_Window_News *const news = Player_Window_News::Installed()) {
    news->Player_Destroyed(*this);
  }
}

// Undoes what Add_Member listed, without deleting the object. The user is not in members, so it is
// done after clearing the pointer; an object that was not listed changes nothing.
void Client_Player::Release_Member(Client_Side_Object *const object) {
  if (object == user) {
    user = nullptr;
    return;
  }
  Remove_City(object);
  std::erase(members, object);
}

// Adds the matches among the player's objects to results and tells whether there were some. A
// disabled, gone or destroyed player finds nothing.
bool Client_Player::Collect_If_Matches(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &results) {
  if (Disable_Count() != 0 || gone || Is_Destroyed()) {
    return false;
  }
  // Groups hold members of the classes asked for, unless only the player's
  // own members are asked.
  const bool deeper = !finder.Immediate_Level();
  switch (finder.Object_Class()) {
    // With no class asked for, the finder goes to members of all the kinds, groups included, even
    // when the search is for the player's own members.
    case OBJECT_CLASS_NONE:
      return Offer_To_Members({CLIENT_CHARACTER_ID, CLIENT_FORMATION_ID, CLIENT_ARMY_ID, CLIENT_TOWN_ID, CLIENT_CITY_ID,
                               CLIENT_BUILDING_ID,
                               CLIENT_BUILDING_MARKER_ID, CLIENT_MISSILE_ID, CLIENT_CONTAINER_ID,
                               CLIENT_PROP_ID, CLIENT_MARKER_ID},
                              finder, results);
    case OBJECT_CLASS_CHARACTER: {
      // The player's own characters are asked first, which puts them ahead of those inside groups
      // in the results.
      const bool found = Offer_To_Members({CLIENT_CHARACTER_ID}, finder, results);
      // The deeper search stands left of the ||, so it runs even when something was found already.
      // With found first, the groups would be skipped after a hit. The cases below are built the
      // same way.
      return (deeper && Offer_To_Members({CLIENT_FORMATION_ID, CLIENT_ARMY_ID, CLIENT_TOWN_ID, CLIENT_CITY_ID}, finder,
                                         results)) ||
             found;
    }
    case OBJECT_CLASS_BUILDING: {
      const bool found = Offer_To_Members({CLIENT_BUILDING_ID}, finder, results);
      return (deeper && Offer_To_Members({CLIENT_TOWN_ID, CLIENT_CITY_ID}, finder, results)) || found;
    }
    case OBJECT_CLASS_BUILDING_MARKER: {
      const bool found = Offer_To_Members({CLIENT_BUILDING_MARKER_ID}, finder, results);
      return (deeper && Offer_To_Members({CLIENT_TOWN_ID, CLIENT_CITY_ID}, finder, results)) || found;
    }
    // Missiles, containers, props and markers are looked for only among the player's own members,
    // so the finder's level makes no difference.
    case OBJECT_CLASS_MISSILE:
      return Offer_To_Members({CLIENT_MISSILE_ID}, finder, results);
    case OBJECT_CLASS_CONTAINER:
      return Offer_To_Members({CLIENT_CONTAINER_ID}, finder, results);
    case OBJECT_CLASS_PROP:
      return Offer_To_Members({CLIENT_PROP_ID}, finder, results);
    case OBJECT_CLASS_MARKER:
      return Offer_To_Members({CLIENT_MARKER_ID}, finder, results);
    case OBJECT_CLASS_FORMATION: {
      const bool found = Offer_To_Members({CLIENT_FORMATION_ID}, finder, results);
      return (deeper && Offer_To_Members({CLIENT_ARMY_ID}, finder, results)) || found;
    }
    case OBJECT_CLASS_TOWN:
      return Offer_To_Members({CLIENT_TOWN_ID}, finder, results);
    case OBJECT_CLASS_CITY:
      return Offer_To_Members({CLIENT_CITY_ID}, finder, results);
    case OBJECT_CLASS_ARMY: {
      // The armies themselves are tested first; the deeper search then hands the finder to each
      // army for what it holds.
      const bool found = Test_Armies(finder, results);
      return (deeper && Offer_To_Members({CLIENT_ARMY_ID}, finder, results)) || found;
    }
    default:
      return false;
  }
}

// Kind by kind in the order asked, each member of the kind in the order the
// player took it.
bool Client_Player::Offer_To_Members(const std::initializer_list<int32_t> kindIds, const Client_Object_Finder &finder,
                                     std::list<Client_Side_Object *> &results) const {
  bool found = false;
  for (const int32_t kind : kindIds) {
    for (Client_Side_Object *const member : members) {
      if (Member_Kind(*member) == kind) {
        // The call comes before found in the expression, so that a member is still asked after an
        // earlier one has matched.
        found = member->Collect_If_Matches(finder, results) || found;
      }
    }
  }
  return found;
}

// An army answers for itself as well as for its members.
bool Client_Player::Test_Armies(const Client_Object_Finder &finder, std::list<Client_Side_Object *> &results) const {
  bool found = false;
  for (Client_Side_Object *const army : members) {
    // A score above zero is a match; zero or less is not.
    if (Member_Kind(*army) == CLIENT_ARMY_ID && !army->Is_Destroyed() && finder.Test_Candidate(*army) > 0.0f) {
      results.push_back(army);
      found = true;
    }
  }
  return found;
}

int32_t Client_Player::Get_Diplomatic_Status(const Client_Player *const other) const { return relations.Status(other); }

// An owner that is not a player turns into null in the cast, and relations.Status then answers for
// null.
int32_t Client_Player::Diplomatic_Status_Toward(const Client_Owner *const other) const {
  return Get_Diplomatic_Status(dynamic_cast<const Client_Player *>(other));
}

// The other player's relations are handed along so that both sides can be brought up to date
// together. The other must not be null, since it is dereferenced here; an offer, by contrast, is
// stored with this player alone.
void Client_Player::Set_Diplomatic_Status(Client_Player *const other, const int32_t status) {
  relations.Set_Status(this, other, other->relations, status);
}

int32_t Client_Player::Get_Diplomatic_Offer(const Client_Player *const other) const { return relations.Offer(other); }

void Client_Player::Set_Diplomatic_Offer(Client_Player *const other, const int32_t status) {
  relations.Set_Offer(other, status);
}

void Client_Player::Erase_Diplomatic_Offer(Client_Player *const other) { relations.Erase_Offer(other); }

// Packs the flags into one word, flag number n in bit n: flags 0 and 2 set give 1 + 4 = 5.
uint32_t Client_Player::Cheat_Flags() const {
  uint32_t flags = 0;
  for (int32_t index = 0; index < FLAG_COUNT; ++index) {
    if (cheatFlags[index] != 0) {
      flags |= 1u << index;
    }
  }
  return flags;
}

// The reverse of Cheat_Flags: 5 sets flags 0 and 2 and clears the rest, and bits from FLAG_COUNT
// upwards are ignored. It only stores the flags; the effects and the message to the server belong
// to Apply_Cheat.
void Client_Player::Set_Cheat_Flags(const uint32_t flags) {
  for (int32_t index = 0; index < FLAG_COUNT; ++index) {
    cheatFlags[index] = (flags >> index) & 1u;
  }
}

// Carries out the effect on this client, stores the flag and then tells the server. A number
// outside the flag array is dropped before it can be used as an index.
void Client_Player::Apply_Cheat(const int32_t cheat, const bool on) {
  if (cheat < 0 || cheat >= FLAG_COUNT) {
    return;
  }
  // Switching this cheat on adds the grant to what the player has, and doing so again adds it
  // again. Switching it off takes nothing back.
  if (on && cheat == 0) {
    for (const char *const name : {"Food", "Wood", "Gold"}) {
      const int16_t item = Item_Declaration_Registry::Find_Item_Index(name);
      // A negative index means that the game set declares no item of that name, and the resource
      // is left out.
      if (item >= 0) {
        Set_Item_And_Send(item, Get_Item(item) + CHEAT_RESOURCE_GRANT);
      }
    }
  }
  if (on && cheat == 2) {
    Landscape *const landscape = Landscape::Current();
    // Revealing is done only where the fog of war is in use; the minimap is then marked to be
    // drawn anew.
    if (landscape != nullptr && Engine_options::Instance().enable_fog_of_war.Get()) {
      landscape->Reveal_All();
      if (Client *const game = Client::Instance(); game != nullptr && game->Minimap() != nullptr) {
        game->Minimap()->Set_Needs_Refresh(true);
      }
    }
  }
  // The flag is stored before the client is looked for, so without a client it still changes and
  // just the message is left out.
  cheatFlags[static_cast<size_t>(cheat)] = on ? 1 : 0;
  Client *const client = Client::Instance();
  if (client == nullptr) {
    return;
  }
  // The message is the type byte, the cheat number in four bytes and one byte for on or off, six
  // bytes together. The server has to read them in this order.
  Network_Packet packet(8);
  const uint8_t type = Player_Messages::SET_PLAYER_FLAG;
  const uint8_t value = on ? 1 : 0;
  packet.Write_Bytes(&type, 1);
  packet.Write_Int32(cheat);
  packet.Write_Bytes(&value, 1);
  Send_To_Server(packet);
}

// Gives null for an unknown id, for an object that is not a player and for this player itself, so
// a message naming its own receiver cannot set a relation of the player to itself.
Client_Player *Client_Player::Find_Other(const int32_t networkId) const {
  const Client *const client = Client::Instance();
  Client_Side_Object *const object = client != nullptr ? client->Find_Object(networkId) : nullptr;
  void *part = nullptr;
  if (object == nullptr || object == this || !object->Query_Interface(CLIENT_PLAYER_ID, &part)) {
    return nullptr;
  }
  return static_cast<Client_Player *>(part);
}

bool Client_Player::Is_Local() const {
  const Client *const client = Client::Instance();
  return client != nullptr && client->Local_Player() == this;
}

// A sound is heard only on the machine whose local player this is; replicas of the other players
// stay silent. Music below follows the same rule.
void Client_Player::Play_Sound(const int32_t soundTag, const int32_t flag, const int32_t targetId) {
  if (Is_Local()) {
    Client_Manifestation::Play_Sound(soundTag, flag, targetId);
  }
}

void Client_Player::Play_Music(const int32_t musicTag) {
  if (Is_Local()) {
    Client_Manifestation::Play_Music(musicTag);
  }
}

void Client_Player::Set_Music(const int32_t musicTag) {
  if (Is_Local()) {
    Client_Manifestation::Set_Music(musicTag);
  }
}

// Answers true when the message was taken and false when it was refused or could not be read.
// Types not named here are offered to the interface messages and then to the base class.
bool Client_Player::Handle_Message(const uint8_t type, Network_Packet &packet) {
  switch (type) {
    case MESSAGE_OBJECT_DESTROYED:
      // From here on Collect_If_Matches finds nothing in this player, though the replica itself
      // still exists.
      gone = true;
      return true;
    case MESSAGE_STATUS_CHANGED:
      return Read_Status_Changed(packet);
    case MESSAGE_OFFER_KEPT:
    case MESSAGE_OFFER_WITHDRAWN:
      // Both types share one reader; the flag tells it whether an offer value follows the player's
      // id.
      return Read_Offer(packet, type == MESSAGE_OFFER_KEPT);
    case MESSAGE_USER_STATE:
      return Read_User_State(packet);
    case MESSAGE_CLIP_FINISHED:
      // Meant for the client itself, never for a player.
      return false;
    case MESSAGE_BUILDING_PLACED:
      packet.Read_Bytes(&placementPosition, 12);
      packet.Read_Bytes(placementHeading.data(), 8);
      // A packet that ends too early leaves hasPlacement false, so the position and heading count
      // only while it is true.
      hasPlacement = !packet.Has_Error();
      return hasPlacement;
    case MESSAGE_TRIBUTE_RECEIVED:
      // Counted whether or not a window news is there to show it.
      ++tributesReceived;
      if (Player_Window_News *const news = Player_Window_News::Installed()) {
        news->Tribute_Received(*this);
      }
      return true;
    case MESSAGE_OUT_OF_GAME:
      outOfGame = true;
      // Only the machine of the player who is out watches on without its
      // interface; a computer player's replica beside it changes nothing.
      if (Client *const client = Client::Instance(); client != nullptr && client->Local_Player() == this) {
        client->Disable_Game_Interface(true);
      }
      return true;
    case MESSAGE_MISSILE_LAUNCHED:
    case MESSAGE_MISSILE_FLIGHT_ENDED:
      return Read_Missile_Flight(type, packet);
    case MESSAGE_SAME_ORDER_ANSWER:
    case MESSAGE_WORKER_GROUP_ANSWER:
    case MESSAGE_FINDER_ANSWER:
      return Read_Answer(type, packet);
    case MESSAGE_MINIMAP_DOT:
    case MESSAGE_MINIMAP_CIRCLE:
      return Read_Minimap_Mark(type, packet);
    case MESSAGE_SIGHT_GRANT:
      return Read_Sight_Grant(packet);
    default:
      // An empty optional means the type is not an interface message, and the base class gets its
      // turn. A value, even false, is the final answer.
      if (const std::optional<bool> read = Player_Interface_Messages::Read(*this, type, packet)) {
        return *read;
      }
      return Client_City_Manager::Handle_Message(type, packet);
  }
}

// The client works out the flights of this player's missiles itself.
bool Client_Player::Read_Missile_Flight(const uint8_t type, Network_Packet &packet) {
  // The key names the flight: the launch passes it on, and the message that the flight has ended
  // removes the flight by the same key.
  const int32_t key = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  if (type == MESSAGE_MISSILE_FLIGHT_ENDED) {
    Client_Missile_Trajectory::Remove_Flight(key);
    return true;
  }
  return Client_Missile_Trajectory::Launch(key, this, packet);
}

// A mark a script puts on the minimap: a blinking dot for a while, or a
// circle collapsing a whole number of times (the server sends the count as
// an integer). Read whole even when the client has no minimap.
bool Client_Player::Read_Minimap_Mark(const uint8_t type, Network_Packet &packet) {
  Vec3<float> position;
  position.x = packet.Read_Float();
  position.y = packet.Read_Float();
  position.z = packet.Read_Float();
  const uint32_t colour = static_cast<uint32_t>(packet.Read_Int32());
  const float time = packet.Read_Float();
  // Only the circle message carries this last number. Reading it for a dot would run past the end
  // and fail a good packet.
  const int32_t count = type == MESSAGE_MINIMAP_CIRCLE ? packet.Read_Int32() : 0;
  if (packet.Has_Error()) {
    return false;
  }
  const Client *const client = Client::Instance();
  Client_Minimap *const minimap = client != nullptr ? client->Minimap() : nullptr;
  if (minimap == nullptr) {
    return true;
  }
  if (type == MESSAGE_MINIMAP_DOT) {
    minimap->Add_Blinking_Dot(colour, position, time);
  } else {
    minimap->Add_Collapsing_Circle(colour, position, time, static_cast<float>(count));
  }
  return true;
}

// Each listed object this client knows as a physical one sees for this
// player until the duration has passed (-1: for ever; 0 ends a grant at
// once), a later grant replacing an earlier one. The local player's view of
// them is redrawn at once.
bool Client_Player::Read_Sight_Grant(Network_Packet &packet) {
  const float duration = packet.Read_Float();
  const int32_t radius = packet.Read_Int32();
  const int32_t count = packet.Read_Int32();
  // The count comes from the wire: it sizes nothing before it is checked.
  if (packet.Has_Error() || count < 0 || static_cast<uint64_t>(count) * 32 > packet.Stream().Unread_Bit_Count()) {
    return false;
  }
  // The packet is known by now to hold the ids: 3 of them needed at least 96 unread bits. The
  // product was formed in 64 bits, so a large count could not wrap round and pass the check.
  std::vector<int32_t> ids(static_cast<size_t>(count));
  for (int32_t &id : ids) {
    id = packet.Read_Int32();
  }
  if (packet.Has_Error()) {
    return false;
  }
  const Client *const client = Client::Instance();
  bool granted = false;
  for (const int32_t id : ids) {
    Client_Side_Object *const object = client != nullptr ? client->Find_Object(id) : nullptr;
    void *part = nullptr;
    // An id that is unknown or not a physical object is skipped, and the others in the list still
    // get their grant.
    if (object == nullptr || !object->Query_Interface(Client_Manifestation::PHYSICAL_OBJECT_ID, &part)) {
      continue;
    }
    Store_Grant(id, duration, radius);
    granted = true;
  }
  // Counted again once for the whole list rather than once per object.
  if (granted) {
    Refresh_Sight();
  }
  // A list that names nothing this client knows is still a message read properly.
  return true;
}

bool Client_Player::Read_Status_Changed(Network_Packet &packet) {
  const int32_t otherId = packet.Read_Int32();
  const int32_t status = packet.Read_Int32();
  if (packet.Has_Error()) {
    return false;
  }
  Client_Player *const other = Find_Other(otherId);
  // A status that is already in force changes nothing and brings no news. An unknown player is
  // passed over, and the message still counts as read.
  if (other != nullptr && status != Get_Diplomatic_Status(other)) {
    // Set before the news and the sight refresh, so that both find the new status in place.
    Set_Diplomatic_Status(other, status);
    if (Player_Window_News *const news = Player_Window_News::Installed()) {
      news->Diplomatic_Status_Changed(*this, *other, status);
    }
    // A scout's bodies see for friends only: who they see for has changed.
    Client_Level *const level = Client_Level::Current();
    // The status matters to both sides, so it is enough that either player reconnoitres. The whole
    // level then counts its sight again, not just these two players.
    if (level != nullptr && (Reconnoitres() || other->Reconnoitres())) {
      level->Refresh_All_Sight();
    }
  }
  return true;
}

bool Client_Player::Read_Offer(Network_Packet &packet, const bool kept) {
  const int32_t otherId = packet.Read_Int32();
  // A withdrawal carries no value on the wire. The -1 is a filler that is never stored, since the
  // offer is erased instead.
  const int32_t offer = kept ? packet.Read_Int32() : -1;
  if (packet.Has_Error()) {
    return false;
  }
  if (Client_Player *const other = Find_Other(otherId)) {
    if (kept) {
      Set_Diplomatic_Offer(other, offer);
    } else {
      Erase_Diplomatic_Offer(other);
    }
    if (Player_Window_News *const news = Player_Window_News::Installed()) {
      news->Diplomatic_Offer_Changed(*this, *other);
    }
  }
  return true;
}

// A length that no user state reaches, or that the packet does not hold,
// leaves the state as it was.
bool Client_Player::Read_User_State(Network_Packet &packet) {
  const int32_t length = packet.Read_Int32();
  if (packet.Has_Error() || length < 0 || static_cast<uint32_t>(length) > MAX_USER_STATE_BYTES) {
    return false;
  }
  // The bytes go into a vector of their own and replace the state only after a good read. The
  // length has been checked against the maximum, so this allocation is bounded.
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  packet.Read_Bytes(bytes.data(), static_cast<uint32_t>(length));
  if (packet.Has_Error()) {
    return false;
  }
  userState = std::move(bytes);
  // The profile manager is given the state just stored, not the moved-from bytes.
  CUserProfileManager::Store_User_State(this, userState);
  return true;
}

// A count, then that many network ids; the answer of 204 starts with the
// asked object. Ids are taken as they are read, so that a count larger than
// the packet makes nothing of its size.
bool Client_Player::Read_Answer(const uint8_t type, Network_Packet &packet) {
  const int32_t count = packet.Read_Int32();
  std::vector<int32_t> ids;
  // With a count of 1000 and two ids in the packet, the third read sets the error and the loop
  // ends there.
  for (int32_t i = 0; i < count && !packet.Has_Error(); ++i) {
    ids.push_back(packet.Read_Int32());
  }
  // A negative count reads no ids and is refused here, leaving the last answer as it was. A count
  // of 0 is valid and replaces it with an empty one.
  if (packet.Has_Error() || count < 0) {
    return false;
  }
  lastAnswer = std::move(ids);
  lastAnswerType = type;
  Client *const client = Client::Instance();
  // What follows depends on the type: a same-order answer sets the selection, and a finder answer
  // goes to the world if this is the local player. A worker group answer is just kept in
  // lastAnswer.
  if (type == MESSAGE_SAME_ORDER_ANSWER) {
    Select_Answered_Objects();
  } else if (type == MESSAGE_FINDER_ANSWER && client != nullptr && client->Local_Player() == this) {
    // Objects the server found that this client has no replica of are
    // left out.
    std::vector<Client_Side_Object *> found;
    for (const int32_t id : lastAnswer) {
      if (Client_Side_Object *const object = client->Find_Object(id)) {
        found.push_back(object);
      }
    }
    // Handed on even when the list is empty, so the world also learns that nothing was found.
    client->World().Hot_Key_Answer(found);
  }
  return true;
}

// The units the player asked about with a Shift-click become the selection;
// an answer that names none the client knows leaves the selection alone.
void Client_Player::Select_Answered_Objects() const {
  Client *const client = Client::Instance();
  if (client == nullptr) {
    return;
  }
  std::vector<Client_Side_Object *> known;
  for (const int32_t id : lastAnswer) {
    void *part = nullptr;
    Client_Side_Object *const object = client->Find_Object(id);
    // Objects without a manifestation on this client are left out of the selection.
    if (object != nullptr && object->Query_Interface(Client_Manifestation::CLIENT_MANIFESTATION_ID, &part)) {
      known.push_back(object);
    }
  }
  if (known.empty()) {
    return;
  }
  // Comes after the check for an empty list and before the first object is added: the old
  // selection goes only when there is something to take its place.
  client->Select_Group(-1);
  for (Client_Side_Object *const object : known) {
    client->Current_Selection().Add_Member(object);
  }
  // The list is not empty here, so front() is valid. It is the first object in the answer's order
  // that the client knows.
  client->World().Selection_Answered(known.front());
}
