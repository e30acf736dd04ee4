#include "behaviour/Package_Dispatch_Blueprint.h"

#include "clientserver/Package.h"
#include "clientserver/Server_Side_Object.h"
#include "gameset/Finder_Result_List.h"
#include "gameset/Object_Finder_Blueprint.h"
#include "gameset/Package_Blueprint.h"

Package_Dispatch_Blueprint::Package_Dispatch_Blueprint(Text_File_Parser &parser) {
  package = Package_Blueprint::Registry.Find_From_Parser(parser);
  finder = Object_Finder_Blueprint::Parse_Reference(parser);
  if (package == nullptr || finder == nullptr) {
    OK = false;
  }
}

void Package_Dispatch_Blueprint::Execute(Server_Side_Object *const context) {
  if (context == nullptr) {
    return;
  }
  Server_Finder_Result_List found;
  finder->Find_Server(*context, found);
  // Nothing found: no package is filled, so the sender gives nothing up.
  if (found.empty()) {
    return;
  }
  // Filled once, so what it takes from the sender is taken once however
  // many receive it.
  Package sent(context);
  if (!package->Fill_Package(sent)) {
    return;
  }
  for (Server_Side_Object *const receiver : found) {
    receiver->Receive_Package(sent);
  }
}
