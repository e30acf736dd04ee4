/*
 * Builds one look of a subtype by loading animation folders into its set, either from the words of
 * an APPEARANCE block or straight from the subtype's folder. Both ways take the textures folder
 * from the current game set, or an empty one when there is none.
 */
#include "gameset/Appearance_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Physical_Object_Blueprint.h"
#include "gameset/Physical_Subtype_Blueprint.h"

namespace {

const std::string &Textures_Folder() {
  // Static because the result is returned by reference and must outlive the call.
  static const std::string none;
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet == nullptr ? none : gameSet->Get_Textures_Folder();
}

const std::string &Current_File_Folder() {
  static const std::string none;
  const Game_Set *const gameSet = Game_Set::Get_Current();
  return gameSet == nullptr ? none : gameSet->Get_Current_Folder();
}

}  // namespace

Appearance_Blueprint::Appearance_Blueprint(const int32_t appearanceTag, Text_File_Parser &parser,
                                           Physical_Subtype_Blueprint &subtype)
    : tag(appearanceTag), owner(subtype) {
  // The closing keyword is set before the body is read, so that the block knows where to end.
  parser.Begin_Block(GSK_END_APPEARANCE);
  Parse_Body(parser);
}

Appearance_Blueprint::Appearance_Blueprint(const int32_t appearanceTag, Physical_Subtype_Blueprint &subtype)
    : tag(appearanceTag), owner(subtype) {
  animations.Load_Folder(owner.Get_Folder(), Textures_Folder(), false);
}

bool Appearance_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  // The three words differ only in the base folder; a false result leaves any other keyword
  // unhandled.
  switch (parser.Get_Keyword()) {
    case GSK_LOAD_ANIMATIONS_FROM:
      Load_Animations_From(parser, owner.Get_Folder());
      return true;
    case GSK_LOAD_ANIMATIONS_FROM_ENTITY_ROOT:
      Load_Animations_From(parser, owner.Get_Owner().Get_Entity_Folder());
      return true;
    case GSK_LOAD_ANIMATIONS_FROM_GAME_SET_ROOT:
      Load_Animations_From(parser, Current_File_Folder());
      return true;
    default:
      return false;
  }
}

void Appearance_Blueprint::Load_Animations_From(Text_File_Parser &parser, const std::string &baseFolder) {
  std::string folder;
  parser.Read_Quoted_String(folder, CONSUME);
  std::string word;
  parser.Read_Word(word, CONSUME);
  // The names are joined without a separator: "Units/" and "Run" give "Units/Run", but "Units" and
  // "Run" give "UnitsRun". Any word other than an exact "OVERRIDE" is consumed and counts as
  // false.
  animations.Load_Folder(baseFolder + folder, Textures_Folder(), word == "OVERRIDE");
}

const Appearance_Blueprint *Appearance_Blueprint::Find_By_Tag(const int32_t appearanceTag) const {
  return appearanceTag == tag ? this : owner.Find_Appearance(appearanceTag);
}
