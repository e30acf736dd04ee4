/*
 * Reads an association category and then a finder, and on execution clears that category on each
 * object the finder yields from the context.
 */
#include "gameset/Clear_Associates_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Read_Declared_Name.h"

Clear_Associates_Blueprint::Clear_Associates_Blueprint(Text_File_Parser &parser)
    : category(Read_Declared_Name(parser, Associate_Category_Registry::Names())) {
  // A negative category marks the block invalid and leaves the finder unread.
  if (category < 0) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Clear_Associates_Blueprint::Execute(Server_Side_Object *const context) {
  for (Server_Side_Object *const object : Find(context)) {
    object->Clear_Associates_And_Tell(category);
  }
}
