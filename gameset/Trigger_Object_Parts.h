#pragma once

#include "v/Structures/Emulated_renderable.h"

#include <cstdint>

class Server_Side_Object;

// What the triggers read of the object performing a task, through its
// interfaces: its body's model and animation state, and its missile part.

// The physical part's animation, placed where the object stands; false for
// an object without a body.
bool Read_Placed_Model(Server_Side_Object &object, Emulated_renderable &model);
// The tag of the animation the body plays; false for an object without one.
bool Read_Animation_State(Server_Side_Object &object, uint8_t &state);
// The missile part's struck object and flight state; false for an object
// that is no missile.
bool Read_Missile_State(Server_Side_Object &object, bool &hasHitObject, uint8_t &flightState);
// The server clock's previous tick and its time now, in milliseconds: the
// window in which the animation events of one test happened.
uint32_t Previous_Tick_Milliseconds();
uint32_t Now_Milliseconds();
