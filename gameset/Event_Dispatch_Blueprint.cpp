/*
 * Resolves an event name and a finder at load, then raises that event on what the finder finds
 * from the context.
 */
#include "gameset/Event_Dispatch_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Finder_Result_List.h"
#include "gameset/Game_Set.h"
#include "gameset/Object_Finder_Blueprint.h"

#include <string>

Event_Dispatch_Blueprint::Event_Dispatch_Blueprint(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  gameEvent = Game_Set::Game_Events.Find(name, true);
  finder = Object_Finder_Blueprint::Parse_Reference(parser);
  if (gameEvent < 0 || finder == nullptr) {
    OK = false;
  }
}

void Event_Dispatch_Blueprint::Execute(Server_Side_Object *const context) {
  if (context == nullptr) {
    return;
  }
  // The search finishes before the first event is raised, so nothing a handler does changes which
  // objects are visited.
  Server_Finder_Result_List found;
  finder->Find_Server(*context, found);
  for (Server_Side_Object *const object : found) {
    object->Raise_Event(gameEvent, context);
  }
}
