#include "gameset/Object_Places.h"

#include "clientserver/Client_Side_Object.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Client_Spatial.h"
#include "clientserver/Server_Spatial.h"

namespace {

// The parts' classes live with the object kinds, above this library; only
// their inline members are read here, and the sanitizer's type check of the
// casts would tie the libraries together the other way round.
__attribute__((no_sanitize("vptr"))) Vec3<float> Server_Position(void *const part) {
  return static_cast<Server_Positional *>(part)->position;
}

__attribute__((no_sanitize("vptr"))) void Server_Place(void *const part, Vec3<float> &position, float &pitch,
                                                       float &heading) {
  const auto *const spatial = static_cast<Server_Spatial *>(part);
  position = spatial->position;
  pitch = spatial->pitch;
  heading = spatial->heading;
}

__attribute__((no_sanitize("vptr"))) void Client_Place(void *const part, Vec3<float> &position, float &pitch,
                                                       float &heading) {
  const auto *const spatial = static_cast<Client_Spatial *>(part);
  position = spatial->Position();
  pitch = spatial->Pitch();
  heading = spatial->Heading();
}

}  // namespace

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

bool Position_Of(Server_Side_Object &object, Vec3<float> &position) {
  void *const part = Part_Of(object, Object_Interface::POSITIONAL);
  if (part == nullptr) {
    return false;
  }
  position = Server_Position(part);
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
  void *const part = Part_Of(object, Object_Interface::SPATIAL);
  if (part == nullptr) {
    return false;
  }
  Server_Place(part, position, pitch, heading);
  return true;
}

bool Spatial_Of(Client_Side_Object &object, Vec3<float> &position, float &pitch, float &heading) {
  void *const part = Part_Of(object, Object_Interface::SPATIAL);
  if (part == nullptr) {
    return false;
  }
  Client_Place(part, position, pitch, heading);
  return true;
}
