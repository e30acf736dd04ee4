/*
 * Answers whether a building may stand at a position, for the client's display and for the
 * server's decision, by passing the question to a player's city manager. Both sides find that
 * manager by querying the player object for its interface, and the city questions are answered
 * with false when there is none. The client check writes the candidate into the shared placement
 * record, which the candidate getters read back for either side, and leaves a refusal text behind;
 * the server check sends its refusals to the trace. Client tiles are described here for the
 * checks, and the preview's decals are held here.
 */
#include "players/Player_Building_Placement.h"

#include "clientserver/Client.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"
#include "core/CStringTable.h"
#include "core/Diagnostic_Trace.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "objects/Client_Building.h"
#include "objects/Client_Character.h"
#include "players/Client_City_Manager.h"
#include "players/Placement_Work_State.h"
#include "players/Server_City_Manager.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Server_Landscape.h"
#include "v/Structures/Directional.h"

namespace {

// A string table key: the client looks up its text for the interface, while the server's trace
// prints the key itself.
const char *const CANNOT_BUILD_HERE = "BUILDING_PLACEMENT_CANNOT_BUILD_HERE";

// How the checks see a replica standing on a client tile.
Placement_Occupant Describe_Replica(Client_Side_Object &object) {
  Placement_Occupant occupant;
  occupant.networkId = object.Network_Id();
  void *part = nullptr;
  occupant.isCharacter = object.Query_Interface(Client_Character::CLIENT_CHARACTER_ID, &part);
  // An object that is not Directional keeps the occupant's default facing.
  if (const auto *const facing = dynamic_cast<const Directional *>(&object)) {
    occupant.facing = facing->heading;
  }
  const bool building = object.Query_Interface(Client_Building::CLIENT_BUILDING_ID, &part);
  const auto *const manifestation = dynamic_cast<const Client_Manifestation *>(&object);
  // Null for an object that is no manifestation; the casts below then yield null too, and the
  // building and built-upon fields keep their defaults.
  Manifestor_Blueprint *const blueprint = manifestation != nullptr ? manifestation->Blueprint() : nullptr;
  if (building) {
    // Set only for an object that answers as a building, whatever the kind of its blueprint.
    occupant.building = dynamic_cast<const Building_Blueprint *>(blueprint);
  }
  if (const auto *const physical = dynamic_cast<const Physical_Object_Blueprint *>(blueprint)) {
    occupant.canBeBuiltUpon = physical->Get_Can_Be_Built_Upon();
  }
  return occupant;
}

// Client and server share the record, so this is the candidate set last by either side. Its
// building is null until one has been set.
Placement_Candidate Recorded_Candidate() {
  const Placement_Work_State &state = Placement_Work_State::Get();
  return {state.candidate, state.candidateFacing};
}

}  // namespace

Server_City_Manager *Player_Building_Placement::Find_City_Manager(const int32_t cityManager) {
  const Server *const server = Server::Instance();
  Server_Side_Object *const object = server != nullptr ? server->Find_Object(cityManager) : nullptr;
  void *part = nullptr;
  if (object == nullptr || !object->Query_Interface(Server_City_Manager::SERVER_CITY_MANAGER_ID, &part)) {
    return nullptr;
  }
  // The cast from void relies on the query above using this class's own interface id; the compiler
  // would not catch a mismatch.
  return static_cast<Server_City_Manager *>(part);
}

// The player's id is ignored, as one record serves all players: each call overwrites the candidate
// before it.
void Player_Building_Placement::Set_Placement_Candidate(int32_t, const Building_Blueprint &building,
                                                        const float facing) {
  Placement_Work_State::Get().Set_Candidate(&building, facing);
}

Placement_Candidate Player_Building_Placement::Get_Client_Candidate() { return Recorded_Candidate(); }

Placement_Candidate Player_Building_Placement::Get_Server_Candidate(int32_t) { return Recorded_Candidate(); }

// The last refusal is emptied before anything else, so that a text from an earlier test does not
// stay for this one. A building without a footprint is accepted at once and leaves the recorded
// candidate as it was.
bool Player_Building_Placement::Client_Check_Placement(const Building_Blueprint &building,
                                                       const Vec3<float> &position, const float facing, int32_t,
                                                       const int32_t flag) {
  clientRefusal.clear();
  Footprint_Blueprint *const footprint = const_cast<Footprint_Blueprint *>(building.Get_Footprint());
  if (footprint == nullptr) {
    return true;
  }
  // Recorded before the check runs, because the candidate getters answer from the record and not
  // from the arguments given here.
  Set_Placement_Candidate(0, building, facing);
  Client_City_Manager *const manager = Local_City_Manager();
  const bool accepted =
      manager != nullptr
          ? manager->Check_Placement(building, position, facing, &clientRefusal, flag != 0)
          : footprint->Check_Building_Placement(position, facing, &clientRefusal, building.Get_Building_Type());
  // Whatever the check wrote, an accepted placement ends with an empty text; a refusal that
  // brought no text of its own gets the general one.
  if (accepted) {
    clientRefusal.clear();
  } else if (clientRefusal.empty()) {
    Write_Client_Refusal(CANNOT_BUILD_HERE);
  }
  return accepted;
}

// A building without a footprint is accepted before the landscape or the player is looked at.
// After that each refusal is traced with its own reason. Unlike the client check, this method does
// not record the candidate itself.
bool Player_Building_Placement::Server_Check_Placement(const int32_t cityManager, const Building_Blueprint &building,
                                                       const Vec3<float> &position, const float facing,
                                                       const int32_t flag) {
  if (building.Get_Footprint() == nullptr) {
    return true;
  }
  if (Server_Landscape::Current() == nullptr) {
    Trace_Refusal(cityManager, building, position, "no landscape is loaded");
    return false;
  }
  Server_City_Manager *const manager = Find_City_Manager(cityManager);
  if (manager == nullptr) {
    Trace_Refusal(cityManager, building, position, "no player of that network id");
    return false;
  }
  // Stays null when the manager refuses without a reason; the general key is then printed, as a
  // null must not reach the trace's %s.
  const char *reason = nullptr;
  if (!manager->Check_Placement(building, position, facing, flag != 0, &reason)) {
    Trace_Refusal(cityManager, building, position, reason != nullptr ? reason : CANNOT_BUILD_HERE);
    return false;
  }
  return true;
}

bool Player_Building_Placement::Server_Accepts(const int32_t cityManager, const int32_t object) {
  Server_City_Manager *const manager = Find_City_Manager(cityManager);
  const Server *const server = Server::Instance();
  return manager != nullptr && server != nullptr && manager->Any_City_Has_Wall(server->Find_Object(object));
}

bool Player_Building_Placement::Server_Owner_Accepts(const int32_t object) {
  const Server *const server = Server::Instance();
  Server_Side_Object *const found = server != nullptr ? server->Find_Object(object) : nullptr;
  const Server_Side_Object *const owner = found != nullptr ? found->Owning_Player() : nullptr;
  // The owner's network id serves as the city manager's id, because the manager is a part of the
  // player object.
  return owner != nullptr && Server_Accepts(owner->Network_Id(), object);
}

// Differs from the next question only in the search used, Find_City_Inside against Find_City_At;
// both ask this one player's manager.
bool Player_Building_Placement::Server_Tile_In_Players_City(const int32_t cityManager, const Tile_Coordinate tile) {
  const Server_City_Manager *const manager = Find_City_Manager(cityManager);
  return manager != nullptr && manager->Find_City_Inside(tile) != nullptr;
}

bool Player_Building_Placement::Server_Tile_In_Any_City(const int32_t cityManager, const Tile_Coordinate tile) {
  const Server_City_Manager *const manager = Find_City_Manager(cityManager);
  return manager != nullptr && manager->Find_City_At(tile) != nullptr;
}

void Player_Building_Placement::Trace_Refusal(const int32_t cityManager, const Building_Blueprint &building,
                                              const Vec3<float> &position, const char *const reason) {
  Diagnostic_Trace("Placement of \"%s\" for player %d at (%g, %g) refused: %s\n", building.Get_Name().c_str(),
                   cityManager, static_cast<double>(position.x), static_cast<double>(position.z), reason);
}

void Player_Building_Placement::Write_Client_Refusal(const char *const key) {
  clientRefusal = Global_String_Table().LookupNarrow(key);
}

// Looked up anew at each call and not kept, so a change of the local player is seen at once.
Client_City_Manager *Player_Building_Placement::Local_City_Manager() {
  const Client *const client = Client::Instance();
  Client_Side_Object *const player = client != nullptr ? client->Local_Player() : nullptr;
  void *part = nullptr;
  if (player == nullptr || !player->Query_Interface(Client_City_Manager::CLIENT_CITY_MANAGER_ID, &part)) {
    return nullptr;
  }
  return static_cast<Client_City_Manager *>(part);
}

// The landscape services answer for the server. On the client, a missing landscape or a tile it
// does not have gives an empty list, the same answer as a tile with nothing on it.
std::vector<Placement_Occupant> Player_Building_Placement::Get_Occupants(const Side side, const Tile_Coordinate tile) {
  if (side == SERVER) {
    return Landscape_Placement_Services::Get_Occupants(side, tile);
  }
  std::vector<Placement_Occupant> occupants;
  Client_Landscape *const landscape = Client_Landscape::Current();
  const Landscape_Tile *const found = landscape != nullptr ? landscape->Get_Tile(tile.x, tile.z) : nullptr;
  if (found == nullptr) {
    return occupants;
  }
  for (Network_Aware_Object *const object : found->Occupants()) {
    if (auto *const replica = dynamic_cast<Client_Side_Object *>(object)) {
      occupants.push_back(Describe_Replica(*replica));
    }
  }
  return occupants;
}

bool Player_Building_Placement::Client_Accepts(const int32_t object) {
  const Client_City_Manager *const manager = Local_City_Manager();
  const Client *const client = Client::Instance();
  return manager != nullptr && client != nullptr && manager->Any_City_Has_Wall(client->Find_Object(object));
}

bool Player_Building_Placement::Client_Tile_In_Players_City(const Tile_Coordinate tile) {
  const Client_City_Manager *const manager = Local_City_Manager();
  return manager != nullptr && manager->Find_City_Inside(tile) != nullptr;
}

bool Player_Building_Placement::Client_Tile_In_Any_City(const Tile_Coordinate tile) {
  const Client_City_Manager *const manager = Local_City_Manager();
  return manager != nullptr && manager->Find_City_At(tile) != nullptr;
}

void Player_Building_Placement::Client_End_Placement_Preview() {
  if (Client_City_Manager *const manager = Local_City_Manager()) {
    manager->End_Placement_Preview();
  }
}

void Player_Building_Placement::Add_Placement_Decal(const Tile_Coordinate tile, const Colour &colour) {
  placementDecals.Add(tile, colour);
}

// Recolours the squares laid so far; one added afterwards keeps the colour it is given.
void Player_Building_Placement::Make_Placement_Decals_Red() { placementDecals.Make_All_Red(); }
