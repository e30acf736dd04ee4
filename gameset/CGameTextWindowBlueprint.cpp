/*
 * Builds a message window from its script block: the window's own lines are dispatched one keyword
 * at a time, while each PAGE or BUTTON block is read by a loop of its own up to its end word. The
 * order of lines inside a button matters, since the caption read so far decides whether the click
 * sequence is searched for a level to restart. That search writes the static Restart_Level_Path,
 * shared by all windows, so a later match replaces an earlier one.
 */
#include "gameset/CGameTextWindowBlueprint.h"

#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Level_Unlock_Blueprint.h"

#include <cstring>

namespace {

constexpr const char *RESTART_BUTTON_TEXT = "IN_GAME_Restart";

// Words of ON_CLICK_WINDOW_ACTION, exact; 0 for any other word.
int32_t Window_Action_Of(const std::string &word) {
  static constexpr struct {
    const char *word;
    int32_t action;
  } ACTIONS[] = {{"MOVE_NEXT_PAGE", CGameTextWindowBlueprint::MOVE_NEXT_PAGE},
                 {"MOVE_PREVIOUS_PAGE", CGameTextWindowBlueprint::MOVE_PREVIOUS_PAGE},
                 {"MOVE_LAST_PAGE", CGameTextWindowBlueprint::MOVE_LAST_PAGE},
                 {"MOVE_FIRST_PAGE", CGameTextWindowBlueprint::MOVE_FIRST_PAGE},
                 {"CLOSE_WINDOW", CGameTextWindowBlueprint::CLOSE_WINDOW}};
  for (const auto &entry : ACTIONS) {
    if (word == entry.word) {
      return entry.action;
    }
  }
  return CGameTextWindowBlueprint::NO_ACTION;
}

}  // namespace

// Words not listed here, the end of the block among them, go to Named_Blueprint, whose answer is
// returned unchanged.
bool CGameTextWindowBlueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_BUTTON:
      Read_Button(parser);
      return true;
    case GSK_PAGE:
      Read_Page(parser);
      return true;
    // The window's corner is read as floats, a button's as integers; each coordinate stays at -1
    // when its line is missing.
    case GSK_BOTTOMLEFT_X:
      parser.Read_Float(bottomLeftX, CONSUME);
      return true;
    case GSK_BOTTOMLEFT_Y:
      parser.Read_Float(bottomLeftY, CONSUME);
      return true;
    case GSK_PIXEL_WIDTH:
      parser.Read_Int(pixelWidth, CONSUME);
      return true;
    case GSK_CRITICAL_DECISION_WINDOW:
      criticalDecision = true;
      return true;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

// Lines a page does not know are passed over; a block cut off by the end
// of the file keeps what was read.
void CGameTextWindowBlueprint::Read_Page(Text_File_Parser &parser) {
  Page &page = *pages.emplace_back(std::make_unique<Page>());
  // The page is already in the list here, so a block that does not begin still leaves an empty
  // page and later pages keep their positions.
  if (!parser.Begin_Block(GSK_PAGE_END)) {
    return;
  }
  while (parser.Next_Keyword()) {
    const int32_t keyword = parser.Get_Keyword();
    if (keyword == END_OF_BLOCK) {
      break;
    }
    if (keyword == GSK_TEXT_BODY) {
      parser.Read_Word(page.textBody, CONSUME);
    } else if (keyword == GSK_ACTIVATION_SOUND) {
      parser.Read_Quoted_String(page.activationSound, CONSUME);
    }
  }
  // Reached both from the end word and from the end of the file, so every block that began is also
  // ended.
  parser.End_Block();
}

void CGameTextWindowBlueprint::Read_Button(Text_File_Parser &parser) {
  // Each button has an allocation of its own, so pointers handed out by Get_Button stay valid when
  // the vector grows.
  Button &button = *buttons.emplace_back(std::make_unique<Button>());
  if (!parser.Begin_Block(GSK_BUTTON_END)) {
    return;
  }
  // Lives for one block only, so a restart caption cannot mark the next button.
  bool restartButton = false;
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == END_OF_BLOCK) {
      break;
    }
    Read_Button_Line(parser, button, restartButton);
  }
  parser.End_Block();
}

void CGameTextWindowBlueprint::Read_Button_Line(Text_File_Parser &parser, Button &button, bool &restartButton) {
  switch (parser.Get_Keyword()) {
    case GSK_BOTTOMLEFT_X:
      parser.Read_Int(button.bottomLeftX, CONSUME);
      break;
    case GSK_BOTTOMLEFT_Y:
      parser.Read_Int(button.bottomLeftY, CONSUME);
      break;
    case GSK_PIXEL_WIDTH:
      parser.Read_Int(button.pixelWidth, CONSUME);
      break;
    case GSK_PIXEL_HEIGHT:
      parser.Read_Int(button.pixelHeight, CONSUME);
      break;
    case GSK_BUTTON_TEXT:
      parser.Read_Word(button.buttonText, CONSUME);
      // Set anew by each caption line. A caption that follows ON_CLICK_SEQUENCE has no effect on
      // the search made there.
      restartButton = button.buttonText == RESTART_BUTTON_TEXT;
      break;
    case GSK_BITMAP:
      parser.Read_Quoted_String(button.bitmap, CONSUME);
      break;
    case GSK_ON_CLICK_WINDOW_ACTION: {
      std::string word;
      parser.Read_Word(word, CONSUME);
      // An unknown word keeps the action of an earlier line, or the default NO_ACTION.
      if (const int32_t action = Window_Action_Of(word); action != NO_ACTION) {
        button.windowAction = action;
      }
      break;
    }
    case GSK_ON_CLICK_SEQUENCE:
      button.clickSequence.Read(parser, GSK_END_ON_CLICK_SEQUENCE);
      // The level a restart button boots is the one a restart starts over.
      if (restartButton) {
        // The first action that unlocks a level and also boots it wins; unlocks that do not boot
        // are passed over. Without a match the path keeps its value.
        for (size_t i = 0; i < button.clickSequence.Size(); ++i) {
          const auto *const unlock = dynamic_cast<const Level_Unlock_Blueprint *>(&button.clickSequence.Get(i));
          if (unlock != nullptr && unlock->Boots_Level()) {
            Restart_Level_Path = unlock->Get_Level_Path();
            break;
          }
        }
      }
      break;
    default:
      break;
  }
}

CGameTextWindowBlueprint::Button *CGameTextWindowBlueprint::Get_Button(const int32_t position) const {
  // With three buttons, positions 0 to 2 give a button, while -1 and 3 give null.
  if (position < 0 || static_cast<size_t>(position) >= buttons.size()) {
    return nullptr;
  }
  return buttons[static_cast<size_t>(position)].get();
}

int32_t CGameTextWindowBlueprint::Index_Of_Button(const Button *const button) const {
  // Compares addresses, not contents, so two buttons with equal fields are told apart.
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttons[i].get() == button) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}
