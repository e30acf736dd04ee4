/*
 * Reads a declared appearance tag and a finder, then switches an object to that appearance by the
 * tag's index.
 */
#include "gameset/Switch_Appearance_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Game_Set.h"
#include "gameset/Read_Declared_Name.h"

Switch_Appearance_Blueprint::Switch_Appearance_Blueprint(Text_File_Parser &parser)
    : variant(Read_Declared_Name(parser, Game_Set::Appearance_Tags)) {
  // An undeclared tag ends reading before the finder.
  if (variant < 0) {
    OK = false;
    return;
  }
  Read_Own_Finder(parser);
}

void Switch_Appearance_Blueprint::Act(Server_Side_Object &object) const { object.Switch_Appearance(variant); }
