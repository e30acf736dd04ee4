/*
 * Decides whether a viewer sees a target by testing one segment, from the eye place to the top of
 * the target's model. The terrain is tested first, because that pick also collects the crossed
 * tiles from which the possible blockers are then gathered. Each blocker is placed where it stands
 * now and hit-tested, and the first hit ends the search with 0. Operands that are missing or find
 * nothing also give 0.
 */
#include "behaviour/Line_Of_Sight_Operand.h"

#include "clientserver/Server_Side_Object.h"
#include "clientserver/Time_Manager.h"
#include "core/Ray.h"
#include "core/Vec3.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Object_Places.h"
#include "gameset/Operand_Sides.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "objects/Server_Physical_Object.h"
#include "players/Server_Player.h"
#include "terrain/Landscape.h"
#include "terrain/Landscape_Tile.h"
#include "terrain/Server_Landscape.h"
#include "v/Structures/Spatial.h"

#include <set>
#include <vector>

namespace {

// The model where its object stands now, as Hit_Test places it.
__attribute__((no_sanitize("vptr"))) Emulated_renderable Placed_Model(Server_Side_Object &object, void *const part) {
  // Works on a copy, so that writing the place and angles leaves the object's own model as it was.
  Emulated_renderable placed = static_cast<Server_Physical_Object *>(part)->Model();
  Spatial_Of(object, placed.position, placed.pitch, placed.heading);
  return placed;
}

__attribute__((no_sanitize("vptr"))) const Physical_Object_Blueprint *Physical_Blueprint_Of(void *const part) {
  return static_cast<Server_Physical_Object *>(part)->Physical_Blueprint();
}

// Friends see through what their missiles fly through. A building or viewer
// without a player has no friends: the ladder needs both players.
bool Is_Friendly_To(const Server_Side_Object &building, const Server_Side_Object *const viewerPlayer) {
  const Server_Side_Object *const owner = building.Owning_Player();
  if (owner == nullptr || viewerPlayer == nullptr) {
    return false;
  }
  // The same player is settled here, before any diplomatic status is asked for.
  if (owner == viewerPlayer) {
    return true;
  }
  const auto *const player = dynamic_cast<const Server_Player *>(owner);
  const auto *const other = dynamic_cast<const Server_Player *>(viewerPlayer);
  // The status is the one the building's owner holds towards the viewer's player, not the reverse,
  // and 0 alone counts as friendly.
  return player != nullptr && other != nullptr && player->Get_Diplomatic_Status(other) == 0;
}

// The buildings on the crossed tiles that may block the viewer's sight,
// each once. A building missiles fly through hides the rest of its tile.
std::set<Server_Side_Object *, Server_Landscape::By_Network_Id> Candidate_Blockers(
    const Server_Landscape &tiles, const std::vector<Landscape::Tile_Coord> &crossed,
    const Server_Side_Object *const viewerPlayer) {
  std::set<Server_Side_Object *, Server_Landscape::By_Network_Id> buildings;
  for (const Landscape::Tile_Coord &coordinate : crossed) {
    const Landscape_Tile *const tile = tiles.Get_Tile(coordinate.x, coordinate.z);
    if (tile == nullptr) {
      continue;
    }
    for (Network_Aware_Object *const occupant : tile->Occupants()) {
      auto *const object = dynamic_cast<Server_Side_Object *>(occupant);
      if (object == nullptr || !Answers(*object, Object_Interface::BUILDING)) {
        continue;
      }
      void *const part = Part_Of(*object, Object_Interface::PHYSICAL);
      if (part == nullptr) {
        continue;
      }
      const Physical_Object_Blueprint *const blueprint = Physical_Blueprint_Of(part);
      // Leaving the loop keeps the occupants already gathered and ignores those after this one.
      // With a wall, such a building and a tower on one tile, in that order, the wall is still
      // tested, but the tower is not unless another crossed tile yields it.
      if (blueprint != nullptr && blueprint->Get_Ignores_All_Missile_Collision()) {
        break;
      }
      if (blueprint != nullptr && blueprint->Get_Ignores_Friendly_Missile_Collision() &&
          Is_Friendly_To(*object, viewerPlayer)) {
        break;
      }
      buildings.insert(object);
    }
  }
  return buildings;
}

}  // namespace

Has_Direct_Line_Of_Sight_To_Operand::Has_Direct_Line_Of_Sight_To_Operand(Text_File_Parser &parser,
                                                                         Game_Set_Equation &equation)
    : Game_Operand(equation) {
  Pass_Word(parser);
  viewer = Read_Finder(parser);
  eye = Read_Position(parser);
  target = Read_Finder(parser);
}

Has_Direct_Line_Of_Sight_To_Operand::~Has_Direct_Line_Of_Sight_To_Operand() = default;

float Has_Direct_Line_Of_Sight_To_Operand::Evaluate_Server(Server_Side_Object &context) {
  // A null operand gives 0 here, before any of the three is dereferenced.
  if (eye == nullptr || viewer == nullptr || target == nullptr) {
    return 0.0f;
  }
  Spatial eyePlace;
  if (!eye->Compute(context, eyePlace)) {
    return 0.0f;
  }
  Server_Side_Object *const seer = First_Found(*viewer, context);
  Server_Side_Object *const seen = First_Found(*target, context);
  // The target alone needs a physical part, since its model gives the end of the segment. The
  // viewer serves for its player and for being left out as a blocker.
  void *const seenBody = seen != nullptr ? Part_Of(*seen, Object_Interface::PHYSICAL) : nullptr;
  if (seer == nullptr || seenBody == nullptr) {
    return 0.0f;
  }
  // One reading of the clock serves the target's height and every hit test, so all models are
  // measured at the same moment.
  const uint32_t now = Time_Manager::Server_Clock().Current_Milliseconds();
  const Landscape *const ground = Landscape::Current();
  Emulated_renderable seenModel = Placed_Model(*seen, seenBody);
  Vec3<float> top = seenModel.position;
  top.y += seenModel.Model_Height(now);
  const Vec3<float> from = eyePlace.position;
  // The direction is the whole offset, not a unit vector. From an eye at (0, 2, 0) to a model 3
  // high at (10, 0, 0), the top is (10, 3, 0) and the direction (10, 1, 0).
  const Ray segment{from, {top.x - from.x, top.y - from.y, top.z - from.z}};

  std::vector<Landscape::Tile_Coord> crossed;
  Vec3<float> hit{};
  // Without a landscape the tile list stays empty, so no building is tested either and the answer
  // is 1.
  if (ground != nullptr && ground->Ray_Pick(segment.origin, segment.direction, hit, &crossed)) {
    return 0.0f;
  }
  const Server_Landscape *const tiles = Server_Landscape::Current();
  if (tiles == nullptr) {
    return 1.0f;
  }
  for (Server_Side_Object *const building : Candidate_Blockers(*tiles, crossed, seer->Owning_Player())) {
    // The eye may lie within the viewer's own model, and the segment ends at the target's, so
    // either could block the sight by itself.
    if (building == seer || building == seen) {
      continue;
    }
    float fraction = 0.0f;
    bool inside = false;
    // The part cannot be null here, as Candidate_Blockers passes over objects without one.
    if (Placed_Model(*building, Part_Of(*building, Object_Interface::PHYSICAL))
            .Hit_Test(segment, fraction, inside, now, ground)) {
      return 0.0f;
    }
  }
  return 1.0f;
}
