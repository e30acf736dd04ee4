#include "gameset/Trigger_Object_Parts.h"

#include "clientserver/Server_Side_Object.h"
#include "clientserver/Time_Manager.h"
#include "objects/Server_Missile.h"
#include "objects/Server_Physical_Object.h"

namespace {

// The parts' code lives with the object kinds, above this library; the
// sanitizer's type check of these reads would tie the libraries together the
// other way round.
__attribute__((no_sanitize("vptr"))) void Copy_Placed_Model(void *const part, Emulated_renderable &model) {
  const auto &body = *static_cast<Server_Physical_Object *>(part);
  model = body.Model();
  model.position = body.position;
  model.pitch = body.pitch;
  model.heading = body.heading;
}

__attribute__((no_sanitize("vptr"))) uint8_t Animation_State_Of(void *const part) {
  return static_cast<Server_Physical_Object *>(part)->Animation_State();
}

__attribute__((no_sanitize("vptr"))) void Missile_State_Of(void *const part, bool &hasHitObject, uint8_t &flightState) {
  const auto &missile = *static_cast<Server_Missile *>(part);
  hasHitObject = missile.Has_Hit_Object();
  flightState = missile.Flight_State();
}

}  // namespace

bool Read_Placed_Model(Server_Side_Object &object, Emulated_renderable &model) {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part)) {
    return false;
  }
  Copy_Placed_Model(part, model);
  return true;
}

bool Read_Animation_State(Server_Side_Object &object, uint8_t &state) {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Side_Object::SERVER_PHYSICAL_OBJECT_ID, &part)) {
    return false;
  }
  state = Animation_State_Of(part);
  return true;
}

bool Read_Missile_State(Server_Side_Object &object, bool &hasHitObject, uint8_t &flightState) {
  void *part = nullptr;
  if (!object.Query_Interface(Server_Missile::SERVER_MISSILE_ID, &part)) {
    return false;
  }
  Missile_State_Of(part, hasHitObject, flightState);
  return true;
}

// The clock's own milliseconds rather than its seconds scaled back: the
// seconds are floats, and a window that began a millisecond early would show
// an event at the previous tick a second time.
uint32_t Previous_Tick_Milliseconds() { return Time_Manager::Server_Clock().Previous_Milliseconds(); }

uint32_t Now_Milliseconds() { return Time_Manager::Server_Clock().Current_Milliseconds(); }
