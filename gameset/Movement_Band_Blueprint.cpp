#include "gameset/Movement_Band_Blueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Animation_Selector_Blueprint.h"
#include "gameset/Game_Set_Keyword_Table.h"

Movement_Band_Blueprint::Movement_Band_Blueprint(Text_File_Parser &parser) {
  parser.Begin_Block(GSK_END_MOVEMENT_BAND);
  // A -1 given in the file counts as no speed, as the default does: a rate
  // divided by it would play the walk backwards.
  if (Parse_Body(parser) && (naturalMovementSpeed == NO_SPEED || animationSelector == nullptr)) {
    OK = false;
  }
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

// The line replaces the band's animation: an invalid one leaves the band
// with none rather than with an animation the file no longer names.
void Movement_Band_Blueprint::Parse_Play_Animation(Text_File_Parser &parser) {
  animationSelector.reset();
  auto selector = std::make_unique<Animation_Selector_Blueprint>(parser);
  if (selector->OK) {
    animationSelector = std::move(selector);
  }
}

uint8_t Movement_Band_Blueprint::Select_Animation_Client(Client_Side_Object &object) const {
  return animationSelector->Select_Client(object);
}
