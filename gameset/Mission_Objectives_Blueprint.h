#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Position_Determination_Blueprint;

// The objectives of a mission as the player sees them: the lines of the
// objectives window (string-table entries with their first state and
// bullet picture), the mission's name, the map picture and the places the
// map marks from the start.
class Mission_Objectives_Blueprint : public Named_Blueprint {
 public:
  enum Entry_State : int32_t { HIDDEN = 0, SHOWN = 1, INACTIVE = 2 };

  struct Objective {
    // Entry index of the line's text in the string table.
    int32_t key = -1;
    int32_t state = HIDDEN;
    // The bullet picture; empty for the plain bullet.
    std::string sprite;
  };

  struct Marker_Line {
    // Empty for the fallback marker.
    std::string sprite;
    std::unique_ptr<Position_Determination_Blueprint> position;
  };

  explicit Mission_Objectives_Blueprint(Text_File_Parser &parser);
  ~Mission_Objectives_Blueprint() override;

  const char *Get_Type_Name() const override { return "Mission Objectives"; }
  // MISSION_NAME key, MISSION_OBJECTIVE key state "sprite",
  // DEFAULT_MAP_GRAPHIC "file", INDICATE_POSITION_WITH_SPRITE position
  // "sprite". A line that does not read adds nothing.
  bool Parse_Keyword(Text_File_Parser &parser) override;

  // Null when the block names no mission.
  const wchar_t *Mission_Name() const { return missionName; }
  const std::vector<Objective> &Objectives() const { return objectives; }
  // Empty when none was given or the file does not open.
  const std::string &Default_Map_Graphic() const { return defaultMapGraphic; }
  const std::vector<Marker_Line> &Marker_Lines() const { return markerLines; }

  static inline Named_Blueprint_Mapper<Mission_Objectives_Blueprint> Registry;

 private:
  void Read_Objective(Text_File_Parser &parser);
  void Read_Marker_Line(Text_File_Parser &parser);

  const wchar_t *missionName = nullptr;
  std::vector<Objective> objectives;
  std::string defaultMapGraphic;
  std::vector<Marker_Line> markerLines;
};
