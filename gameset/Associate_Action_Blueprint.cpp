/*
 * Reads owners, category and members from the script, then applies the subclass's Change to every
 * pairing of owner and member.
 */
#include "gameset/Associate_Action_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Associate_Category_Registry.h"
#include "gameset/Read_Declared_Name.h"

Associate_Action_Blueprint::Associate_Action_Blueprint(Text_File_Parser &parser) {
  Read_Own_Finder(parser);
  // A finder that failed leaves the parser at an unknown word, so no category is read from there.
  if (!OK) {
    return;
  }
  category = Read_Declared_Name(parser, Associate_Category_Registry::Names());
  if (category < 0) {
    OK = false;
    return;
  }
  memberFinder = Read_Finder(parser);
}

void Associate_Action_Blueprint::Execute(Server_Side_Object *const context) {
  const Server_Finder_Result_List owners = Find(context);
  // Both lists are complete before the first change, so a change cannot alter who is paired. Two
  // owners and three members make six calls.
  const Server_Finder_Result_List members = Find_With(memberFinder, context);
  for (Server_Side_Object *const owner : owners) {
    for (Server_Side_Object *const member : members) {
      Change(*owner, *member);
    }
  }
}

void Register_Associate_Blueprint::Change(Server_Side_Object &owner, Server_Side_Object &member) const {
  owner.Register_Associate(category, &member);
}

void Deregister_Associate_Blueprint::Change(Server_Side_Object &owner, Server_Side_Object &member) const {
  owner.Deregister_Associate(category, &member);
}
