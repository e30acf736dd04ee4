#include "gameset/Movement_Band_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Animation_Selector_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"

Movement_Band_Blueprint::Movement_Band_Blueprint(Text_File_Parser &parser) {
  parser.Begin_Block(GSK_END_MOVEMENT_BAND);
  Parse_Body(parser);
}

Movement_Band_Blueprint::~Movement_Band_Blueprint() = default;

bool Movement_Band_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_NATURAL_MOVEMENT_SPEED:
      parser.Read_Float(naturalMovementSpeed, CONSUME);
      return true;
    case GSK_PLAY_ANIMATION:
      Parse_Play_Animation(parser);
      return true;
    default:
      return false;
  }
}

// An invalid selector is dropped; the band keeps any it had before.
void Movement_Band_Blueprint::Parse_Play_Animation(Text_File_Parser &parser) {
  auto selector = std::make_unique<Animation_Selector_Blueprint>(parser);
  if (selector->OK) {
    animationSelector = std::move(selector);
  }
}
