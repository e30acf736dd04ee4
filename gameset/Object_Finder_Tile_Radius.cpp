/*
 * Collects the objects around the context from the landscape of its own side. Both searches need a
 * current landscape and a context with a spatial part, then evaluate the radius, gather a set of
 * occupants and filter it into the results. They return true only when something was appended.
 */
#include "gameset/Object_Finder_Tile_Radius.h"

#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Finder_Admission.h"
#include "gameset/Object_Places.h"
#include "gameset/Value_Determination_Blueprint.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Server_Landscape.h"

bool Object_Finder_Tile_Radius::Find_Server(Server_Side_Object &context, Server_Finder_Result_List &results) const {
  Vec3<float> centre{};
  float pitch = 0.0f;
  float heading = 0.0f;
  Server_Landscape *const landscape = Server_Landscape::Current();
  // Spatial_Of insists on filling pitch and heading, though only the centre is used.
  if (landscape == nullptr || !Spatial_Of(context, centre, pitch, heading)) {
    return false;
  }
  const float r = radius->Evaluate_Server(context);
  if (r < 0.0f) {
    return false;
  }
  // The cast drops the fraction, so a radius of 2.9 searches 2 tiles.
  const auto tiles = static_cast<uint32_t>(r);
  Server_Landscape::Object_Set found;
  landscape->Find_Objects_In_Tile_Radius(centre, tiles, tiles, found);
  bool appended = false;
  for (Server_Side_Object *const object : found) {
    if (object != &context && Finder_Admission::Is_Live(*object)) {
      results.push_back(object);
      appended = true;
    }
  }
  return appended;
}

bool Object_Finder_Tile_Radius::Find_Client(Client_Side_Object &context, Client_Finder_Result_List &results) const {
  Vec3<float> centre{};
  float pitch = 0.0f;
  float heading = 0.0f;
  Client_Landscape *const landscape = Client_Landscape::Current();
  if (landscape == nullptr || !Spatial_Of(context, centre, pitch, heading)) {
    return false;
  }
  const float r = radius->Evaluate_Client(context);
  // Written as a negation so that a NaN radius is turned away too, before the cast to an unsigned
  // count.
  if (!(r > 0.0f)) {
    return false;
  }
  const auto tiles = static_cast<uint32_t>(r);
  Client_Landscape::Object_Set found;
  landscape->Find_Objects_In_Tile_Radius(centre, tiles, tiles, found);
  bool appended = false;
  for (Network_Aware_Object *const occupant : found) {
    // The client landscape hands out network-aware objects, so those that are not client side
    // objects drop out here.
    auto *const object = dynamic_cast<Client_Side_Object *>(occupant);
    if (object != nullptr && object != &context && Finder_Admission::Is_Live(*object)) {
      results.push_back(object);
      appended = true;
    }
  }
  return appended;
}
