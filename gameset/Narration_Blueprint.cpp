/*
 * Reads the sound file of a narration and keeps one sound handle for it, taken from the game set's
 * services while parsing and given back on replacement or destruction.
 */
#include "gameset/Narration_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Game_Set_Services.h"

Narration_Blueprint::Narration_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

Narration_Blueprint::~Narration_Blueprint() { Release_Handle(); }

bool Narration_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() != GSK_SOUND_FILE) {
    return Named_Blueprint::Parse_Keyword(parser);
  }
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  const Game_Set *const gameSet = Game_Set::Get_Current();
  file = (gameSet == nullptr ? std::string() : gameSet->Get_Sounds_Folder()) + name;
  // The old handle must go back before the field is overwritten, or its reference would be lost.
  Release_Handle();
  if (Game_Set_Services *const services = Game_Set::Get_Services()) {
    handle = services->Get_Sound_Handle(file);
  }
  return true;
}

void Narration_Blueprint::Release_Handle() {
  Game_Set_Services *const services = Game_Set::Get_Services();
  if (handle != nullptr && services != nullptr) {
    services->Release_Sound(handle);
  }
  // Cleared even when no services are installed, so a repeated call releases nothing.
  handle = nullptr;
}
