#include "gameset/CGameTextWindowBlueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"

bool CGameTextWindowBlueprint::Parse_Keyword(Text_File_Parser &parser) {
  if (parser.Get_Keyword() == GSK_BUTTON) {
    Read_Button(parser);
    return true;
  }
  return Named_Blueprint::Parse_Keyword(parser);
}

// Lines of the button that the server has no use for are passed over; a
// block cut off by the end of the file keeps what was read.
void CGameTextWindowBlueprint::Read_Button(Text_File_Parser &parser) {
  Button &button = *buttons.emplace_back(std::make_unique<Button>());
  if (!parser.Begin_Block(GSK_BUTTON_END)) {
    return;
  }
  while (parser.Next_Keyword()) {
    const int32_t keyword = parser.Get_Keyword();
    if (keyword == END_OF_BLOCK) {
      break;
    }
    if (keyword == GSK_ON_CLICK_SEQUENCE) {
      button.clickSequence.Read(parser, GSK_END_ON_CLICK_SEQUENCE);
    }
  }
  parser.End_Block();
}

CGameTextWindowBlueprint::Button *CGameTextWindowBlueprint::Get_Button(const int32_t position) const {
  if (position < 0 || static_cast<size_t>(position) >= buttons.size()) {
    return nullptr;
  }
  return buttons[static_cast<size_t>(position)].get();
}
