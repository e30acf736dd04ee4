/*
 * Executes the three placement actions: turning found objects towards a mean place, giving them a
 * mean facing, and moving them to a computed position. Each constructor reads the action's own
 * finder first and goes on to its second operand only while OK holds. Each Execute works out one
 * shared result, then hands that same result to the found objects in turn. When the result cannot
 * be computed, no object is touched.
 */
#include "gameset/Placement_Action_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Position_Determination_Blueprint.h"
#include "terrain/Landscape.h"
#include "v/Structures/Spatial.h"

namespace {

// A place and a heading to compute a position expression into.
class Computed_Place : public Spatial {};

}  // namespace

Face_Towards_Blueprint::Face_Towards_Blueprint(Text_File_Parser &parser) {
  Read_Own_Finder(parser);
  if (OK) {
    targets = Read_Finder(parser);
  }
}

void Face_Towards_Blueprint::Execute(Server_Side_Object *const context) {
  Vec3<float> mean;
  // The mean is taken before Find runs, so an action without targets skips its own search.
  if (context == nullptr || !targets->Average_Position_Server(*context, mean)) {
    return;
  }
  const Vec2<float> point{mean.x, mean.z};
  for (Server_Side_Object *const object : Find(context)) {
    object->Face_Towards_Position(point, nullptr);
  }
}

Copy_Facing_Of_Blueprint::Copy_Facing_Of_Blueprint(Text_File_Parser &parser) {
  Read_Own_Finder(parser);
  if (OK) {
    models = Read_Finder(parser);
  }
}

void Copy_Facing_Of_Blueprint::Execute(Server_Side_Object *const context) {
  float angles[2] = {0.0f, 0.0f};
  if (context == nullptr || !models->Average_Facing_Server(*context, angles)) {
    return;
  }
  for (Server_Side_Object *const object : Find(context)) {
    object->Copy_Facing_Of(angles);
  }
}

Teleport_Blueprint::Teleport_Blueprint(Text_File_Parser &parser) {
  Read_Own_Finder(parser);
  if (!OK) {
    return;
  }
  // Read_Own_Finder must have consumed its words first, as the position follows the finder on the
  // line.
  place = Position_Determination_Blueprint::Create_From_Parser(parser);
  if (place == nullptr) {
    OK = false;
  }
}

// Defined here because the header only forward-declares the position class, and unique_ptr needs
// the complete type to delete it.
Teleport_Blueprint::~Teleport_Blueprint() = default;

void Teleport_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  if (found.empty()) {
    return;
  }
  Computed_Place at;
  if (!place->Compute(*context, at)) {
    return;
  }
  // Replaces the computed height with the ground's at the same x and z; without a landscape the
  // computed height stands.
  if (const Landscape *const landscape = Landscape::Current()) {
    at.position.y = landscape->Height_At(false, at.position.x, at.position.z);
  }
  const float angles[2] = {at.pitch, at.heading};
  for (Server_Side_Object *const object : found) {
    object->Teleport(at.position, angles);
  }
}
