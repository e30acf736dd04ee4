/*
 * Walks outward from the context's tile in rings and stops at the first object that Examine
 * accepts, so the condition is evaluated for as few objects as possible. Nearness is therefore
 * counted in rings, not in exact distance: within one ring the order of the collected set decides.
 * Both values must have been parsed before a search.
 */
#include "gameset/Object_Finder_Nearest_To_Satisfy.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Finder_Admission.h"
#include "gameset/Finder_Context.h"
#include "gameset/Finder_Role_Sources.h"
#include "gameset/Object_Places.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "terrain/Landscape.h"
#include "terrain/Landscape_Tile_Grid.h"
#include "terrain/Server_Landscape.h"

#include <cmath>
#include <set>

Object_Finder_Nearest_To_Satisfy::~Object_Finder_Nearest_To_Satisfy() = default;

bool Object_Finder_Nearest_To_Satisfy::Parse(Text_File_Parser &parser) {
  return Read_Value(parser, condition) && Read_Value(parser, radius);
}

void Object_Finder_Nearest_To_Satisfy::Collect_References(Definition_References &references) const {
  if (condition != nullptr) {
    condition->Collect_References(references);
  }
  Object_Finder_Spatial::Collect_References(references);
}

// The cheap refusals come first, then the condition, then the region.
bool Object_Finder_Nearest_To_Satisfy::Examine(Server_Side_Object &context, Server_Side_Object &object,
                                               const int32_t region) const {
  if (&object == &context || !Finder_Admission::Is_Live(object)) {
    return false;
  }
  float holds = 0.0f;
  {
    // The condition is evaluated on the context and reaches the object through the candidate
    // stack. The inner block ends the push as soon as the value is known.
    const Finder_Stack_Push candidate(Finder_Context::Server_Candidate_Stack, &object);
    holds = condition->Evaluate_Server(context);
  }
  Vec3<float> at{};
  return holds > 0.0f && Position_Of(object, at) && Finder_Role_Sources::Current().Region_At(at.x, at.z) == region;
}

bool Object_Finder_Nearest_To_Satisfy::Find_Server(Server_Side_Object &context,
                                                   Server_Finder_Result_List &results) const {
  Server_Landscape *const landscape = Server_Landscape::Current();
  const Landscape *const ground = Landscape::Current();
  Vec3<float> centre{};
  float pitch = 0.0f;
  float heading = 0.0f;
  if (landscape == nullptr || ground == nullptr || !Spatial_Of(context, centre, pitch, heading)) {
    return false;
  }
  const float r = radius->Evaluate_Server(context);
  if (!(r > 0.0f)) {
    return false;
  }
  // Rounded up, so a product of 4.2 gives 5, and the loop visits rings 0 to 5, ring 0 being the
  // context's own tile.
  const auto rings = static_cast<int32_t>(std::ceil(r * Landscape_Tile_Grid::TILES_PER_UNIT));
  int16_t column = 0;
  int16_t row = 0;
  ground->Get_Tile_Coordinates_Short(centre, column, row);
  const int32_t region = Finder_Role_Sources::Current().Region_At(centre.x, centre.z);
  // Remembers objects across rings, so one that turns up in a second ring is not judged again.
  std::set<Server_Side_Object *> examined;
  for (int32_t ring = 0; ring <= rings; ++ring) {
    Server_Landscape::Object_Set found;
    landscape->Collect_Tile_Ring(column, row, ring, found);
    for (Server_Side_Object *const object : found) {
      if (examined.insert(object).second && Examine(context, *object, region)) {
        results.push_back(object);
        return true;
      }
    }
  }
  return false;
}
