#include "players/Player_Building_Placement.h"

#include "clientserver/Server_Side_Object.h"
#include "core/CStringTable.h"
#include "core/Diagnostic_Trace.h"
#include "gameset/Building_Blueprint.h"
#include "gameset/Footprint_Blueprint.h"
#include "gameset/Footprint_Placement_State.h"
#include "terrain/Server_Landscape.h"

#include <cstdio>

namespace {

using Type = Building_Blueprint::Building_Type;

const char *const CANNOT_BUILD_HERE = "BUILDING_PLACEMENT_CANNOT_BUILD_HERE";

bool Is_Rural(const int32_t type) { return type == Type::RURAL || type == Type::RURAL_CENTER; }

// The footprint's computations keep their tiles in it, so a check changes
// it even for a building the caller holds as const.
Footprint_Blueprint *Footprint_Of(const Building_Blueprint &building) {
  return const_cast<Footprint_Blueprint *>(building.Get_Footprint());
}

// Said once a run, the first time a building reaches the city rules.
void Warn_Cities_Without_Areas() {
  static bool warned = false;
  if (!warned) {
    warned = true;
    std::fprintf(stderr,
                 "quellvane: warning: cities keep no area yet: civic buildings are refused for want of a city, "
                 "a civic centre founds no city and raises no wall or gatehouse, and rural buildings are never "
                 "inside a city\n");
  }
}

}  // namespace

void Player_Building_Placement::Set_Placement_Candidate(int32_t, const Building_Blueprint &building,
                                                        const float facing) {
  candidate.building = &building;
  candidate.facing = facing;
}

bool Player_Building_Placement::Client_Check_Placement(const Building_Blueprint &building,
                                                       const Vec3<float> &position, const float facing, int32_t,
                                                       const int32_t flag) {
  clientRefusal.clear();
  Footprint_Blueprint *const footprint = Footprint_Of(building);
  if (footprint == nullptr) {
    return true;
  }
  Set_Placement_Candidate(0, building, facing);
  const int32_t type = building.Get_Building_Type();
  bool accepted = footprint->Check_Building_Placement(position, facing, &clientRefusal, type);
  if (flag != 0 && footprint->Extends_Beyond_Cities_Client(type)) {
    if (const char *const key = City_Rule(building, *footprint, facing, 0, false)) {
      Write_Client_Refusal(key);
      accepted = false;
    }
  }
  if (accepted) {
    clientRefusal.clear();
  } else if (clientRefusal.empty()) {
    Write_Client_Refusal(CANNOT_BUILD_HERE);
  }
  return accepted;
}

bool Player_Building_Placement::Server_Check_Placement(const int32_t cityManager, const Building_Blueprint &building,
                                                       const Vec3<float> &position, const float facing,
                                                       const int32_t flag) {
  Footprint_Blueprint *const footprint = Footprint_Of(building);
  if (footprint == nullptr) {
    return true;
  }
  if (Server_Landscape::Current() == nullptr) {
    Trace_Refusal(cityManager, building, position, "no landscape is loaded");
    return false;
  }
  Set_Placement_Candidate(cityManager, building, facing);
  const int32_t type = building.Get_Building_Type();
  const char *reason = nullptr;
  if (!footprint->Check_Tiles(position, facing, type, cityManager, &reason)) {
    Trace_Refusal(cityManager, building, position, reason != nullptr ? reason : CANNOT_BUILD_HERE);
    return false;
  }
  if (flag == 0 || !footprint->Extends_Beyond_Cities_Server(type, cityManager)) {
    return true;
  }
  if (const char *const key = City_Rule(building, *footprint, facing, cityManager, true)) {
    Trace_Refusal(cityManager, building, position, key);
    return false;
  }
  return true;
}

const char *Player_Building_Placement::City_Rule(const Building_Blueprint &building, Footprint_Blueprint &footprint,
                                                 const float facing, const int32_t cityManager, const bool server) {
  Warn_Cities_Without_Areas();
  // With no city to meet, only a civic centre may found one.
  if (building.Get_Building_Type() != Type::CIVIC_CENTER) {
    return MUST_BE_CONNECTED;
  }
  footprint.Compute_Wall_End_Tiles(facing);
  if (server && Has_Rural_Building_In_Perimeter(cityManager)) {
    return RURAL_INSIDE;
  }
  return nullptr;
}

bool Player_Building_Placement::Has_Rural_Building_In_Perimeter(const int32_t cityManager) {
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (landscape == nullptr) {
    return false;
  }
  const Footprint_Placement_State &state = Footprint_Placement_State::Get();
  for (int32_t x = state.wallEndA.x; x <= state.wallEndB.x; ++x) {
    for (int32_t z = state.wallEndA.z; z <= state.wallEndB.z; ++z) {
      const Landscape_Tile *const tile = landscape->Get_Tile(x, z);
      if (tile == nullptr) {
        continue;
      }
      for (Network_Aware_Object *const object : tile->Occupants()) {
        auto &occupant = *static_cast<Server_Side_Object *>(object);
        const Server_Side_Object *const owner = occupant.Owning_Player();
        const Building_Blueprint *const found = Describe(occupant).building;
        if (found != nullptr && owner != nullptr && owner->Network_Id() == cityManager &&
            Is_Rural(found->Get_Building_Type())) {
          return true;
        }
      }
    }
  }
  return false;
}

void Player_Building_Placement::Trace_Refusal(const int32_t cityManager, const Building_Blueprint &building,
                                              const Vec3<float> &position, const char *const reason) {
  Diagnostic_Trace("Placement of \"%s\" for player %d at (%g, %g) refused: %s\n", building.Get_Name().c_str(),
                   cityManager, static_cast<double>(position.x), static_cast<double>(position.z), reason);
}

void Player_Building_Placement::Write_Client_Refusal(const char *const key) {
  clientRefusal = Global_String_Table().LookupNarrow(key);
}
