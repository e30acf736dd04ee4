/*
 * Adds a reaction to the found objects or removes it from them; the line is read in the order
 * word, reaction, finder, and an unknown reaction clears OK before the finder is read.
 */
#include "gameset/Change_Reaction_Profile_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Reaction_Blueprint.h"

Change_Reaction_Profile_Blueprint::Change_Reaction_Profile_Blueprint(Text_File_Parser &parser) {
  removes = parser.Read_Keyword(CONSUME) == GSK_REMOVE;
  reaction = Reaction_Blueprint::Registry.Find_From_Parser(parser);
  if (reaction == nullptr) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Change_Reaction_Profile_Blueprint::Act(Server_Side_Object &object) const {
  if (removes) {
    object.Remove_Reaction(reaction);
  } else {
    object.Add_Reaction(reaction);
  }
}
