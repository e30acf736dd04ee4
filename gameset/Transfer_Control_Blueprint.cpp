/*
 * Reads two finders and, when executed, registers a transfer for each found object that the chosen
 * controller does not already control.
 */
#include "gameset/Transfer_Control_Blueprint.h"

#include "clientserver/Server.h"
#include "clientserver/Server_Side_Object.h"

Transfer_Control_Blueprint::Transfer_Control_Blueprint(Text_File_Parser &parser) {
  Read_Own_Finder(parser);
  if (OK) {
    controllerFinder = Read_Finder(parser);
  }
}

void Transfer_Control_Blueprint::Execute(Server_Side_Object *const context) {
  // Looked up before the objects, so that without a controller the other finder is not run.
  const Server_Finder_Result_List controllers = Find_With(controllerFinder, context);
  Server *const server = Server::Instance();
  if (controllers.empty() || server == nullptr) {
    return;
  }
  Server_Side_Object *const controller = controllers.front();
  for (Server_Side_Object *const object : Find(context)) {
    if (object->Controller() != controller) {
      server->Register_Transfer(object, controller);
    }
  }
}
