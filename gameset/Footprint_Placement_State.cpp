/*
 * Holds the program's one placement state, built on the first call to Get.
 */
#include "gameset/Footprint_Placement_State.h"

Footprint_Placement_State &Footprint_Placement_State::Get() {
  static Footprint_Placement_State state;
  return state;
}
