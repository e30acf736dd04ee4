#pragma once

#include "gameset/Action_Blueprint.h"

#include <cstdint>

class Object_Finder_Blueprint;
class Text_File_Parser;

// SEND_EVENT "game event" finder: raises the event on every object found,
// with the script's object as sender.
class Event_Dispatch_Blueprint : public Action_Blueprint {
 public:
  // Invalid when the name is not exactly a game event's or there is no
  // finder.
  explicit Event_Dispatch_Blueprint(Text_File_Parser &parser);

  void Execute(Server_Side_Object *context) override;

  int32_t Get_Game_Event() const { return gameEvent; }
  const Object_Finder_Blueprint *Get_Finder() const { return finder; }

 private:
  int32_t gameEvent = -1;
  const Object_Finder_Blueprint *finder = nullptr;
};
