/*
 * Reads a declared animation tag and a finder, then asks an object given to Act to play that
 * animation if idle.
 */
#include "gameset/Play_Animation_If_Idle_Blueprint.h"

#include "clientserver/Server_Side_Object.h"
#include "gameset/Game_Set.h"
#include "gameset/Read_Declared_Name.h"

Play_Animation_If_Idle_Blueprint::Play_Animation_If_Idle_Blueprint(Text_File_Parser &parser) {
  const int32_t index = Read_Declared_Name(parser, Game_Set::Animation_Tags);
  // Checked before the cast, since narrowing to a byte would turn 256 into tag 0.
  if (index < 0 || index > MAX_TAG) {
    OK = false;
    return;
  }
  tag = static_cast<uint8_t>(index);
  Read_Own_Finder(parser);
}

void Play_Animation_If_Idle_Blueprint::Act(Server_Side_Object &object) const { object.Play_Animation_If_Idle(tag); }
