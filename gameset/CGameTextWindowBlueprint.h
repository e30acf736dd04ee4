#pragma once

#include "gameset/Action_Sequence.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A scripted message box of a mission: pages of text the player leafs
// through and buttons that turn pages, close the window or have the server
// run a sequence for the player who pressed them.
class CGameTextWindowBlueprint : public Named_Blueprint {
 public:
  // What a button does to the window on the client.
  enum Window_Action : int32_t {
    NO_ACTION = 0,
    MOVE_NEXT_PAGE = 1,
    MOVE_PREVIOUS_PAGE = 2,
    MOVE_LAST_PAGE = 3,
    MOVE_FIRST_PAGE = 4,
    CLOSE_WINDOW = 5,
  };

  struct Page {
    // String-table key of the page's text.
    std::string textBody;
    // Sound file played while the page shows; empty for none.
    std::string activationSound;
  };

  // Edges in pixels from the window's left and bottom.
  struct Button {
    int32_t bottomLeftX = 0;
    int32_t bottomLeftY = 0;
    int32_t pixelWidth = 0;
    int32_t pixelHeight = 0;
    // String-table key of the caption.
    std::string buttonText;
    std::string bitmap;
    int32_t windowAction = NO_ACTION;
    Action_Sequence clickSequence;
  };

  explicit CGameTextWindowBlueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Game Text Window"; }
  // PAGE and BUTTON blocks join their lists as soon as they start, so that
  // positions count every block of the file; the window's own corner,
  // width and critical-decision flag.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Null when the position is outside the list.
  Button *Get_Button(int32_t position) const;
  // -1 when the button is not one of this window's.
  int32_t Index_Of_Button(const Button *button) const;
  size_t Button_Count() const { return buttons.size(); }
  size_t Page_Count() const { return pages.size(); }
  const Page &Get_Page(size_t position) const { return *pages[position]; }

  float Bottom_Left_X() const { return bottomLeftX; }
  float Bottom_Left_Y() const { return bottomLeftY; }
  int32_t Pixel_Width() const { return pixelWidth; }
  bool Is_Critical_Decision_Window() const { return criticalDecision; }

  // "Save_Games\\" and the level that a restart button's boot-level action
  // names; the server level sends it to the clients. Emptied by every new
  // game set.
  static inline std::wstring Restart_Level_Path;

  static inline Named_Blueprint_Mapper<CGameTextWindowBlueprint> Registry;

 private:
  void Read_Page(Text_File_Parser &parser);
  void Read_Button(Text_File_Parser &parser);
  void Read_Button_Line(Text_File_Parser &parser, Button &button, bool &restartButton);

  std::vector<std::unique_ptr<Button>> buttons;
  std::vector<std::unique_ptr<Page>> pages;
  float bottomLeftX = -1.0f;
  float bottomLeftY = -1.0f;
  int32_t pixelWidth = 200;
  bool criticalDecision = false;
};
