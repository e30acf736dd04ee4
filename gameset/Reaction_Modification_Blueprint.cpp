/*
 * Turns the rest of a line into an add or remove change, and yields it only when the named
 * reaction was found.
 */
#include "gameset/Reaction_Modification_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Reaction_Blueprint.h"

Reaction_Modification_Blueprint::Reaction_Modification_Blueprint(Text_File_Parser &parser) {
  // The word stands before the name, so it must be consumed first.
  if (parser.Read_Keyword(CONSUME) == GSK_REMOVE) {
    kind = Reaction_Modification::REMOVE;
  }
  reaction = Reaction_Blueprint::Registry.Find_From_Parser(parser);
}

std::optional<Reaction_Modification> Reaction_Modification_Blueprint::Make_Modification() const {
  if (reaction == nullptr) {
    return std::nullopt;
  }
  return Reaction_Modification{kind, reaction};
}
