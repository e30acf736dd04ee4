#include "gameset/Remove_Blueprint.h"

#include "clientserver/Server_Side_Object.h"

void Remove_Blueprint::Act(Server_Side_Object &object) const {
  if (!object.Is_Terminated()) {
    object.Raise_Event(Server_Side_Object::EVENT_ON_TERMINATION, nullptr);
    object.Mark_Terminated();
  }
  // The kind's own removal: the level, for one, ends the game instead of
  // deleting itself from under everything it holds.
  object.Remove();
}
