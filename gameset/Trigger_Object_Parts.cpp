#include "gameset/Trigger_Object_Parts.h"

#include "clientserver/Missile_Flight.h"
#include "clientserver/Server_Body.h"
#include "clientserver/Server_Side_Object.h"
#include "clientserver/Time_Manager.h"
#include "gameset/Object_Places.h"

namespace {

// The body of an object that answers the physical interface, or null.
Server_Body *Answering_Body(Server_Side_Object &object) {
  return Answers(object, Object_Interface::PHYSICAL) ? object.Body() : nullptr;
}

}  // namespace

bool Read_Placed_Model(Server_Side_Object &object, Emulated_renderable &model) {
  const Server_Body *const body = Answering_Body(object);
  if (body == nullptr) {
    return false;
  }
  model = body->Model();
  object.Place_In_World(model.position);
  object.Facing_In_World(model.pitch, model.heading);
  return true;
}

bool Read_Animation_State(Server_Side_Object &object, uint8_t &state) {
  const Server_Body *const body = Answering_Body(object);
  if (body == nullptr) {
    return false;
  }
  state = body->Animation_State();
  return true;
}

bool Read_Missile_State(Server_Side_Object &object, bool &hasHitObject, uint8_t &flightState) {
  const Missile_Flight *const flight = Answers(object, Object_Interface::MISSILE) ? object.Flight() : nullptr;
  if (flight == nullptr) {
    return false;
  }
  hasHitObject = flight->Has_Hit_Object();
  flightState = flight->Flight_State();
  return true;
}

// The clock's own milliseconds rather than its seconds scaled back: the
// seconds are floats, and a window that began a millisecond early would show
// an event at the previous tick a second time.
uint32_t Previous_Tick_Milliseconds() { return Time_Manager::Server_Clock().Previous_Milliseconds(); }

uint32_t Now_Milliseconds() { return Time_Manager::Server_Clock().Current_Milliseconds(); }
