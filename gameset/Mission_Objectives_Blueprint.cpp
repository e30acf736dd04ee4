/*
 * Fills the blueprint from the keyword lines of a mission objectives block. Parse_Keyword
 * dispatches on the parser's current word and leaves words it does not know to Named_Blueprint.
 * Picture names pass through one check that empties the name of a file that does not open, so a
 * stored name can be shown without another test.
 */
#include "gameset/Mission_Objectives_Blueprint.h"

#include "core/CStringTable.h"
#include "core/File.h"
#include "core/Game_file_manager.h"
#include "core/Text_File_Parser.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Position_Determination_Blueprint.h"

namespace {

// The name when the game's files hold it, else empty (a picture that does
// not open is shown as none).
std::string Name_If_It_Opens(const std::string &fileName) {
  if (fileName.empty()) {
    return fileName;
  }
  Game_file_manager *const files = Game_file_manager::Get();
  File *const file = files != nullptr ? files->Open_Narrow(fileName, false, true, false, false, false) : nullptr;
  if (file == nullptr) {
    return {};
  }
  // Opening serves only as the test; the file is given back at once and the name alone is kept.
  file->Release();
  return fileName;
}

}  // namespace

Mission_Objectives_Blueprint::Mission_Objectives_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

// Defined here because the header only declares Position_Determination_Blueprint, and the
// unique_ptr in Marker_Line needs the full type to delete it.
Mission_Objectives_Blueprint::~Mission_Objectives_Blueprint() = default;

bool Mission_Objectives_Blueprint::Parse_Keyword(Text_File_Parser &parser) {
  switch (parser.Get_Keyword()) {
    case GSK_MISSION_NAME:
      missionName = Global_String_Table().ReadLookup(parser);
      return true;
    case GSK_MISSION_OBJECTIVE:
      Read_Objective(parser);
      return true;
    case GSK_DEFAULT_MAP_GRAPHIC: {
      std::string fileName;
      parser.Read_Quoted_String(fileName, CONSUME);
      // A later line replaces the picture, even with an empty name, whereas objectives and marker
      // lines add up.
      defaultMapGraphic = Name_If_It_Opens(fileName);
      return true;
    }
    case GSK_INDICATE_POSITION_WITH_SPRITE:
      Read_Marker_Line(parser);
      return true;
    default:
      return Named_Blueprint::Parse_Keyword(parser);
  }
}

// A key the string table lacks drops the whole line; a state word other
// than SHOW or SHOW_INACTIVE hides the line.
void Mission_Objectives_Blueprint::Read_Objective(Text_File_Parser &parser) {
  Objective objective;
  objective.key = Global_String_Table().ReadIndex(parser);
  // Leaves the state and sprite words unread.
  if (objective.key < 0) {
    return;
  }
  switch (parser.Read_Keyword(CONSUME)) {
    case GSK_SHOW:
      objective.state = SHOWN;
      break;
    case GSK_SHOW_INACTIVE:
      objective.state = INACTIVE;
      break;
    default:
      objective.state = HIDDEN;
      break;
  }
  std::string sprite;
  parser.Read_Quoted_String(sprite, CONSUME);
  // A picture that does not open costs the line only its sprite.
  objective.sprite = Name_If_It_Opens(sprite);
  objectives.push_back(std::move(objective));
}

void Mission_Objectives_Blueprint::Read_Marker_Line(Text_File_Parser &parser) {
  Marker_Line line;
  line.position = Position_Determination_Blueprint::Create_From_Parser(parser);
  if (line.position == nullptr) {
    return;
  }
  std::string sprite;
  parser.Read_Quoted_String(sprite, CONSUME);
  line.sprite = Name_If_It_Opens(sprite);
  markerLines.push_back(std::move(line));
}
