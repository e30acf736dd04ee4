#include "gameset/Object_Places.h"

#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Side_Object.h"

void *Part_Of(Server_Side_Object &object, const int32_t serverInterfaceId) {
  void *part = nullptr;
  return object.Query_Interface(serverInterfaceId, &part) ? part : nullptr;
}

void *Part_Of(Client_Side_Object &object, const int32_t serverInterfaceId) {
  void *part = nullptr;
  return object.Query_Interface(serverInterfaceId - Object_Interface::CLIENT_OFFSET, &part) ? part : nullptr;
}

bool Answers(Server_Side_Object &object, const int32_t serverInterfaceId) {
  return Part_Of(object, serverInterfaceId) != nullptr;
}

bool Answers(Client_Side_Object &object, const int32_t serverInterfaceId) {
  return Part_Of(object, serverInterfaceId) != nullptr;
}

// The interface, which each kind routes its own way, says whether the object
// has the part; the object then tells what the part holds.
bool Position_Of(Server_Side_Object &object, Vec3<float> &position) {
  return Answers(object, Object_Interface::POSITIONAL) && object.Place_In_World(position);
}

// A replica has no positional part of its own: its spatial part holds the
// place.
bool Position_Of(Client_Side_Object &object, Vec3<float> &position) {
  float pitch = 0.0f;
  float heading = 0.0f;
  return Spatial_Of(object, position, pitch, heading);
}

namespace {

template <typename Object>
bool Place_And_Facing(Object &object, Vec3<float> &position, float &pitch, float &heading) {
  Vec3<float> place = position;
  float placePitch = pitch;
  float placeHeading = heading;
  if (!Answers(object, Object_Interface::SPATIAL) || !object.Place_In_World(place) ||
      !object.Facing_In_World(placePitch, placeHeading)) {
    return false;
  }
  position = place;
  pitch = placePitch;
  heading = placeHeading;
  return true;
}

}  // namespace

bool Spatial_Of(Server_Side_Object &object, Vec3<float> &position, float &pitch, float &heading) {
  return Place_And_Facing(object, position, pitch, heading);
}

bool Spatial_Of(Client_Side_Object &object, Vec3<float> &position, float &pitch, float &heading) {
  return Place_And_Facing(object, position, pitch, heading);
}
