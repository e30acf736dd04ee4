/*
 * Looks up a footprint blueprint by name while parsing and hands it to the context object when
 * executed. A name that is not found makes the action invalid.
 */
#include "gameset/Switch_Footprint_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Footprint_Blueprint.h"

Switch_Footprint_Blueprint::Switch_Footprint_Blueprint(Text_File_Parser &parser)
    : footprint(Footprint_Blueprint::Registry.Find_From_Parser(parser)) {
  if (footprint == nullptr) {
    OK = false;
  }
}

void Switch_Footprint_Blueprint::Execute(Server_Side_Object *const context) {
  if (context != nullptr) {
    context->Switch_Footprint(footprint);
  }
}
