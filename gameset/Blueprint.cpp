/*
 * Ties a blueprint's life to an entry in the current game set and reads its block line by line
 * through Parse_Keyword, which derived kinds override.
 */
#include "gameset/Blueprint.h"

#include "core/Diagnostic_Trace.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"

Blueprint::Blueprint() {
  Game_Set *const gameSet = Game_Set::Get_Current();
  if (gameSet == nullptr) {
    OK = false;
    return;
  }
  id = gameSet->Register_Blueprint(this);
}

Blueprint::~Blueprint() {
  Game_Set *const gameSet = Game_Set::Get_Current();
  // An id of -1 means that construction registered nothing, so there is no entry to empty.
  if (gameSet != nullptr && id >= 0) {
    gameSet->Unregister_Blueprint(this);
  }
}

bool Blueprint::Parse_Keyword(Text_File_Parser &) { return false; }

bool Blueprint::Parse_Body(Text_File_Parser &parser) {
  while (parser.Next_Keyword()) {
    // The closing word is offered here too, and the result is ignored, so an unknown word does not
    // end the block.
    Parse_Keyword(parser);
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      parser.End_Block();
      return OK;
    }
  }
  // Without this stop the loop would wait for an end word that never comes.
  Diagnostic_Trace("Blueprint %d: the file ends inside its block\n", id);
  parser.End_Block();
  OK = false;
  return false;
}
