/*
 * Gathers the sub-finder's objects into a list of its own and adds the single closest one to the
 * results. Without candidates, or without a position for the context, it finds nothing.
 */
#include "gameset/Object_Finder_Nearest_Candidate.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Object_Places.h"

bool Object_Finder_Nearest_Candidate::Parse(Text_File_Parser &parser) {
  subFinderCount = 1;
  return Parse_Sub_Finders(parser);
}

bool Object_Finder_Nearest_Candidate::Find_Server(Server_Side_Object &context,
                                                  Server_Finder_Result_List &results) const {
  Server_Finder_Result_List found;
  Find_All_Server(context, found);
  Vec3<float> centre{};
  float pitch = 0.0f;
  float heading = 0.0f;
  if (found.empty() || !Spatial_Of(context, centre, pitch, heading)) {
    return false;
  }
  Server_Side_Object *best = nullptr;
  float bestDistance = 0.0f;
  for (Server_Side_Object *const object : found) {
    Vec3<float> at{};
    float objectPitch = 0.0f;
    float objectHeading = 0.0f;
    // An object that has no position cannot be ranked and is passed over; if that happens to all
    // of them, best stays null.
    if (!Spatial_Of(*object, at, objectPitch, objectHeading)) {
      continue;
    }
    const Vec3<float> d{at.x - centre.x, at.y - centre.y, at.z - centre.z};
    const float distance = d.Dot(d);
    // Squared distances rank the same as true ones. The strict comparison keeps the earlier object
    // on a tie.
    if (best == nullptr || distance < bestDistance) {
      best = object;
      bestDistance = distance;
    }
  }
  if (best == nullptr) {
    return false;
  }
  results.push_back(best);
  return true;
}
