#include "gameset/Object_Places.h"

#include "clientserver/Client_Side_Object.h"
#include "clientserver/Client_Spatial.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Server_Spatial.h"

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

// The part that answers the interface is the one that holds the place, so
// it is read in place: one query, no further call through the object.
bool Position_Of(Server_Side_Object &object, Vec3<float> &position) {
  const auto *const positional = static_cast<const Server_Positional *>(Part_Of(object, Object_Interface::POSITIONAL));
  if (positional == nullptr) {
    return false;
  }
  position = positional->position;
  return true;
}

// A replica has no positional part of its own: its spatial part holds the
// place.
bool Position_Of(Client_Side_Object &object, Vec3<float> &position) {
  float pitch = 0.0f;
  float heading = 0.0f;
  return Spatial_Of(object, position, pitch, heading);
}

bool Spatial_Of(Server_Side_Object &object, Vec3<float> &position, float &pitch, float &heading) {
  const auto *const spatial = static_cast<const Server_Spatial *>(Part_Of(object, Object_Interface::SPATIAL));
  if (spatial == nullptr) {
    return false;
  }
  position = spatial->position;
  pitch = spatial->pitch;
  heading = spatial->heading;
  return true;
}

// A drawn body answers the point it is aimed at, which its spatial part
// tells.
bool Spatial_Of(Client_Side_Object &object, Vec3<float> &position, float &pitch, float &heading) {
  const auto *const spatial = static_cast<const Client_Spatial *>(Part_Of(object, Object_Interface::SPATIAL));
  if (spatial == nullptr) {
    return false;
  }
  position = spatial->Position();
  pitch = spatial->Pitch();
  heading = spatial->Heading();
  return true;
}
