/*
 * Decides which settlement takes in an object of a player and hands the object over. Join runs the
 * whole path: it founds a town if asked, otherwise or on failure picks a settlement by rule, and
 * then has it adopt the object. A null settlement stands for the manager itself, which is also
 * offered the object when the settlement refuses it.
 */
#include "objects/Settlement_Join.h"

#include "core/Diagnostic_Trace.h"
#include "gameset/Town_Blueprint.h"
#include "objects/Server_Owner.h"
#include "clientserver/Server_Positional.h"

#include <vector>

namespace Settlement_Join {

namespace {

// Squared: only compared.
bool Distance_To(Server_Side_Object &settlement, const Vec3<float> &at, float &distance) {
  void *part = nullptr;
  if (!settlement.Query_Interface(Server_Positional::SERVER_POSITIONAL_ID, &part)) {
    return false;
  }
  const Vec3<float> &place = static_cast<Server_Positional *>(part)->position;
  const float dx = place.x - at.x;
  const float dy = place.y - at.y;
  const float dz = place.z - at.z;
  distance = dx * dx + dy * dy + dz * dz;
  return true;
}

// A settlement without a place counts as infinitely far.
Server_Side_Object *Nearest_Of(const std::vector<Server_Side_Object *> &list, const Vec3<float> &at, float &distance,
                               bool &placed) {
  Server_Side_Object *nearest = nullptr;
  placed = false;
  for (Server_Side_Object *const settlement : list) {
    float d = 0.0f;
    const bool has = Distance_To(*settlement, at, d);
    // The first settlement is held even without a place, until one with a place replaces it; the
    // strict comparison keeps the earlier of two equals. Squared distances of 25, none and 9 pick
    // the first, pass over the second and end on the third.
    if (nearest == nullptr || (has && (!placed || d < distance))) {
      nearest = settlement;
      if (has) {
        distance = d;
        placed = true;
      }
    }
  }
  return nearest;
}

}  // namespace

Server_Side_Object *Choose(Server_Side_Object &manager, const Rule rule, const Vec3<float> &at) {
  // A manager that isn't a Server_Owner has no lists to search and gets null, which Adopt takes as
  // the manager itself.
  auto *const player = dynamic_cast<Server_Owner *>(&manager);
  if (player == nullptr || rule == MANAGER) {
    return nullptr;
  }
  if (rule == NEAREST_SETTLEMENT) {
    return player->Find_Nearest_Settlement(at);
  }
  float distance = 0.0f;
  bool placed = false;
  return Nearest_Of(rule == NEAREST_TOWN ? player->Towns() : player->Cities(), at, distance,
                    placed);
}

bool Adopt(Server_Side_Object &manager, Server_Side_Object *const settlement, Server_Side_Object &object) {
  if (settlement == nullptr) {
    return manager.Adopt(&object);
  }
  if (settlement->Adopt(&object)) {
    return true;
  }
  Diagnostic_Trace("Settlement %d refused object %d: it stays with its player's city manager.\n",
                   settlement->Network_Id(), object.Network_Id());
  return manager.Adopt(&object);
}

Server_Side_Object *Found_Town(Server_Side_Object &manager, const Vec3<float> &at, const float pitch,
                               const float facing) {
  auto *const player = dynamic_cast<Server_Owner *>(&manager);
  Town_Blueprint *const blueprint = Town_Blueprint::Registry.Find_By_Name("New Town");
  if (player == nullptr || blueprint == nullptr) {
    return nullptr;
  }
  return player->Create_Owned_Object(blueprint, at, {pitch, facing});
}

bool Join(Server_Side_Object &manager, const Rule rule, const bool found, Server_Side_Object &object,
          const Vec3<float> &at, const float pitch, const float facing) {
  Server_Side_Object *settlement = found ? Found_Town(manager, at, pitch, facing) : nullptr;
  // Reached both when no founding was asked for and when it failed, so a missing blueprint falls
  // back to the rule.
  if (settlement == nullptr) {
    settlement = Choose(manager, rule, at);
  }
  return Adopt(manager, settlement, object);
}

}  // namespace Settlement_Join
