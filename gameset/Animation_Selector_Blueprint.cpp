/*
 * Reads which animation an object plays and picks its tag at run time. The short form gives one
 * fixed tag, stored as the default with no entries, so both Select methods return it at once. The
 * block form adds entries of an equation and a tag, tried in script order.
 */
#include "gameset/Animation_Selector_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Equation_Blueprint.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"

namespace {

// The animation tag of a quoted name, compared exactly; NO_TAG when the
// list does not hold it within the range of a tag byte.
int32_t Read_Tag(Text_File_Parser &parser) {
  std::string name;
  parser.Read_Quoted_String(name, CONSUME);
  const int32_t tag = Game_Set::Animation_Tags.Find(name, true);
  // Usable tags run from 0 to 254; an index of 255 would read as NO_TAG, so it counts as not
  // found.
  return tag < 0 || tag >= Animation_Selector_Blueprint::NO_TAG ? -1 : tag;
}

uint8_t Tag_Or_None(const int32_t tag) {
  return tag < 0 ? Animation_Selector_Blueprint::NO_TAG : static_cast<uint8_t>(tag);
}

}  // namespace

Animation_Selector_Blueprint::Animation_Selector_Blueprint(Text_File_Parser &parser) {
  if (parser.Read_Expected_Keyword(GSK_TAG, CONSUME)) {
    defaultTag = Tag_Or_None(Read_Tag(parser));
    return;
  }
  parser.Begin_Block(GSK_END_PLAY_ANIMATION);
  Parse_Body(parser);
  // Checked after the whole block, since the default may stand anywhere in it.
  if (defaultTag == NO_TAG) {
    OK = false;
  }
}

bool Animation_Selector_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_DEFAULT_ANIMATION:
      defaultTag = Tag_Or_None(Read_Tag(parser));
      return true;
    case GSK_ON_EQUATION_SUCCESS:
      Parse_Equation_Success(parser);
      return true;
    default:
      return false;
  }
}

void Animation_Selector_Blueprint::Parse_Equation_Success(Text_File_Parser &parser) {
  const Equation_Blueprint *const equation = Equation_Blueprint::Registry.Find_From_Parser(parser);
  // Read before the equation is checked, so the line is used up even when the entry is dropped.
  const int32_t tag = Read_Tag(parser);
  if (equation != nullptr && tag >= 0) {
    entries.push_back({equation, static_cast<uint8_t>(tag)});
  }
}

uint8_t Animation_Selector_Blueprint::Select_Server(Server_Side_Object &object) const {
  for (const Entry &entry : entries) {
    // The first entry above zero wins, so order matters: results 0.0, 0.5 and 2.0 pick the second
    // entry.
    if (entry.equation->Evaluate_Server(object) > 0.0) {
      return entry.tag;
    }
  }
  return defaultTag;
}

// Walks the same entries in the same order, with each equation evaluated for the client's object.
uint8_t Animation_Selector_Blueprint::Select_Client(Client_Side_Object &object) const {
  for (const Entry &entry : entries) {
    if (entry.equation->Evaluate_Client(object) > 0.0) {
      return entry.tag;
    }
  }
  return defaultTag;
}
