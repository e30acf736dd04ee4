/*
 * Applies state changes to the objects a finder yields. Most actions handle one object per Act
 * call, while the victor action runs its finder itself and uses only the front of the list.
 */
#include "gameset/Object_State_Action_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Current_Server_Level.h"
#include "players/Server_Level.h"
#include "players/Server_Player.h"

void Enable_Blueprint::Act(Server_Side_Object &object) const {
  object.Enable();
  object.Send_Message_Code(MESSAGE_ENABLE);
}

void Disable_Blueprint::Act(Server_Side_Object &object) const {
  object.Disable();
  object.Send_Message_Code(MESSAGE_DISABLE);
}

void Remove_Blueprint::Act(Server_Side_Object &object) const {
  // The flag is set right after the event, so a second removal skips both and goes straight to
  // Remove().
  if (!object.Is_Terminated()) {
    object.Raise_Event(Server_Side_Object::EVENT_ON_TERMINATION, nullptr);
    object.Mark_Terminated();
  }
  // The kind's own removal: the level, for one, ends the game instead of
  // deleting itself from under everything it holds.
  object.Remove();
}

void Terminate_Blueprint::Act(Server_Side_Object &object) const { object.Terminate(); }

void Remove_Multiplayer_Player_Blueprint::Act(Server_Side_Object &object) const {
  void *part = nullptr;
  // The query both tests for a player and supplies the part that is cast.
  if (object.Query_Interface(Server_Side_Object::SERVER_PLAYER_ID, &part)) {
    static_cast<Server_Player *>(part)->Mark_Out_Of_Game();
  }
}

void Register_Victor_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List found = Find(context);
  Server_Level *const level = Current_Server_Level();
  // With nobody found or no current level, no victor is registered.
  if (!found.empty() && level != nullptr) {
    level->Register_Victor(found.front());
  }
}
