#pragma once

#include "gameset/Action_Sequence.h"
#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A window of text that a level shows the player. The server knows of it
// only its buttons, whose click sequences it runs when the player's client
// reports a press.
class CGameTextWindowBlueprint : public Named_Blueprint {
 public:
  struct Button {
    Action_Sequence clickSequence;
  };

  explicit CGameTextWindowBlueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  const char *Get_Type_Name() const override { return "Game Text Window"; }
  // BUTTON blocks: a button joins the list as soon as its block starts, so
  // that positions count every button of the file.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Null when the position is outside the list.
  Button *Get_Button(int32_t position) const;
  size_t Button_Count() const { return buttons.size(); }

  // "Save_Games\\" and the level that a window's boot-level action names;
  // the server level sends it to the clients. Emptied by every new game set.
  static inline std::wstring Boot_Level_Path;

  static inline Named_Blueprint_Mapper<CGameTextWindowBlueprint> Registry;

 private:
  void Read_Button(Text_File_Parser &parser);

  std::vector<std::unique_ptr<Button>> buttons;
};
