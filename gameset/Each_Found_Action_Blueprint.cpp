/*
 * Runs the finder once, then hands each result to the derived Act.
 */
#include "gameset/Each_Found_Action_Blueprint.h"

void Each_Found_Action_Blueprint::Execute(Server_Side_Object *const context) {
  for (Server_Side_Object *const object : Find(context)) {
    Act(*object);
  }
}
