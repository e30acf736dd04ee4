/*
 * Turns a scenario's keyword lines into a filled Scenario_Data. Read_Scenario_File hands each
 * keyword to Scenario_Reader::Read_Line, which stores plain values at once and loads the texture
 * database, terrain and heightmap as their lines are met. The order of lines therefore matters:
 * the version decides how later paths are read, and the dimensions size the terrain and heightmap.
 * The first handler to return false ends the load and leaves data partly filled. After the last
 * line the dimensions are checked again together with the edge, the file slots are completed and,
 * on request, the zones are read.
 */
#include "terrain/Read_Scenario_File.h"

#include "core/Text_File_Parser.h"
#include "terrain/Map_Box_Log.h"
#include "terrain/Map_Path.h"
#include "terrain/Scenario_Data.h"
#include "terrain/editor_texture_group_manager.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"

#include <cstdint>
#include <new>
#include <string>

namespace {

// A new keyword needs a value here, its text in Scenario_Keywords and a case in Read_Line; without
// the case its line is passed over silently.
enum Scenario_Keyword : int32_t {
  SCENARIO_VERSION = 21000,
  SCENARIO_DIMENSIONS = 21001,
  SCENARIO_TERRAIN = 21002,
  SCENARIO_HEIGHTMAP = 21003,
  SCENARIO_TEXTURE_DATABASE = 21004,
  SCENARIO_HEIGHT_SCALE_FACTOR = 21005,
  SCENARIO_SUN_COLOUR = 21006,
  SCENARIO_SUN_VECTOR = 21007,
  SCENARIO_SKY_TEXTURES_DIRECTORY = 21008,
  SCENARIO_FOG_COLOUR = 21014,
  SCENARIO_MINIMAP = 21015,
  SCENARIO_EDGE_WIDTH = 21016,
  SCENARIO_LAKE = 21017,
};

// The parser is given the table's address, so the table is a static that is built on the first
// call and outlives each parser.
const Keyword_Table &Scenario_Keywords() {
  static const Keyword_Table table = {
      {SCENARIO_VERSION, "SCENARIO_VERSION"},
      {SCENARIO_DIMENSIONS, "SCENARIO_DIMENSIONS"},
      {SCENARIO_TERRAIN, "SCENARIO_TERRAIN"},
      {SCENARIO_HEIGHTMAP, "SCENARIO_HEIGHTMAP"},
      {SCENARIO_TEXTURE_DATABASE, "SCENARIO_TEXTURE_DATABASE"},
      {SCENARIO_HEIGHT_SCALE_FACTOR, "SCENARIO_HEIGHT_SCALE_FACTOR"},
      {SCENARIO_SUN_COLOUR, "SCENARIO_SUN_COLOUR"},
      {SCENARIO_SUN_VECTOR, "SCENARIO_SUN_VECTOR"},
      {SCENARIO_SKY_TEXTURES_DIRECTORY, "SCENARIO_SKY_TEXTURES_DIRECTORY"},
      {SCENARIO_FOG_COLOUR, "SCENARIO_FOG_COLOUR"},
      {SCENARIO_MINIMAP, "SCENARIO_MINIMAP"},
      {SCENARIO_EDGE_WIDTH, "SCENARIO_EDGE_WIDTH"},
      {SCENARIO_LAKE, "SCENARIO_LAKE"},
  };
  return table;
}

const char *const LOAD_ERROR_TITLE = "SCENARIO LOAD ERROR";

// Holds references to the caller's objects and owns nothing, so it must not outlive the
// Read_Scenario_File call that makes it.
class Scenario_Reader {
 public:
  Scenario_Reader(Scenario_Data &data, Text_File_Parser &parser, editor_texture_group_manager &database,
                  Texture_File_List &fileList, Map_Box_Log &boxes, Text_File_Parser_Callback *databaseProgress,
                  Rasteriser_driver *rasteriser)
      : data(data),
        parser(parser),
        database(database),
        fileList(fileList),
        boxes(boxes),
        databaseProgress(databaseProgress),
        rasteriser(rasteriser) {}

  // False stops the whole load. Only the dimensions, terrain, heightmap and texture database can
  // cause that; the other keywords store their values and carry on, and so does an unknown one.
  bool Read_Line() {
    switch (parser.Get_Keyword()) {
      case SCENARIO_VERSION:
        parser.Read_Float(data.version, CONSUME);
        return true;
      case SCENARIO_DIMENSIONS:
        return Read_Dimensions();
      case SCENARIO_TERRAIN:
        return Read_Terrain();
      case SCENARIO_HEIGHTMAP:
        return Read_Heightmap();
      case SCENARIO_TEXTURE_DATABASE:
        return Read_Database();
      case SCENARIO_HEIGHT_SCALE_FACTOR:
        parser.Read_Float(data.heightScaleFactor, CONSUME);
        return true;
      case SCENARIO_SUN_COLOUR:
        data.sunColour = Read_Colour();
        return true;
      case SCENARIO_SUN_VECTOR:
        for (float &component : data.sunVector) {
          parser.Read_Float(component, CONSUME);
        }
        return true;
      case SCENARIO_SKY_TEXTURES_DIRECTORY:
        parser.Read_Quoted_String(data.skyTexturesDirectory, CONSUME);
        return true;
      case SCENARIO_FOG_COLOUR:
        data.fogColour = Read_Colour();
        // This takes effect at once, so a later line that fails the load does not undo the
        // rasteriser's new fog colour.
        if (rasteriser != nullptr) {
          rasteriser->set_fog_colour(Colour(data.fogColour));
        }
        return true;
      case SCENARIO_MINIMAP:
        parser.Read_Quoted_String(data.slots[Scenario_Data::MINIMAP].path, CONSUME);
        return true;
      case SCENARIO_EDGE_WIDTH:
        // Not checked here, because the dimensions may still follow; Read_Scenario_File checks the
        // edge against them after the last line.
        parser.Read_Int(data.edgeWidth, CONSUME);
        return true;
      case SCENARIO_LAKE:
        Read_Lake();
        return true;
      default:
        return true;
    }
  }

  // Tile coordinates are 16-bit, and a map needs play area inside its edge.
  bool Dimensions_Usable(const bool withEdge = false) {
    const bool sides = data.width >= 1 && data.width <= MAX_SCENARIO_SIDE && data.height >= 1 &&
                       data.height <= MAX_SCENARIO_SIDE;
    // The edge lies on both sides, so an edge of 10 needs a side of at least 21: 2 * 10 < 21.
    // Doubling in 64 bits keeps a huge edge width from overflowing.
    const bool edge = !withEdge || (data.edgeWidth >= 0 && 2 * int64_t{data.edgeWidth} < data.width &&
                                    2 * int64_t{data.edgeWidth} < data.height);
    if (sides && edge) {
      return true;
    }
    boxes.Show(LOAD_ERROR_TITLE, "scenario \"" + data.slots[Scenario_Data::SCENARIO_FILE].path +
                                     "\" has unusable dimensions " + std::to_string(data.width) + " x " +
                                     std::to_string(data.height) + " with edge " + std::to_string(data.edgeWidth));
    return false;
  }

 private:
  // The terrain and the heightmap are sized, and the terrain file checked,
  // by the dimensions they follow: later dimensions would size the
  // landscape past what was checked.
  bool Read_Dimensions() {
    // The reads below overwrite data, so the old sides are kept for the comparison. Repeating the
    // same dimensions after the terrain is accepted; only a change is refused.
    const int32_t oldWidth = data.width;
    const int32_t oldHeight = data.height;
    parser.Read_Int(data.width, CONSUME);
    parser.Read_Int(data.height, CONSUME);
    if ((data.terrain != nullptr || data.heightmap != nullptr) &&
        (data.width != oldWidth || data.height != oldHeight)) {
      boxes.Show(LOAD_ERROR_TITLE, "scenario \"" + data.slots[Scenario_Data::SCENARIO_FILE].path + "\" line " +
                                       std::to_string(parser.Get_Line_Number()) + ": SCENARIO_DIMENSIONS " +
                                       std::to_string(data.width) + " x " + std::to_string(data.height) +
                                       " come after the terrain or heightmap of " + std::to_string(oldWidth) +
                                       " x " + std::to_string(oldHeight) + " tiles");
      return false;
    }
    // The edge is left out of this check, since its own line may come later.
    return Dimensions_Usable();
  }

  // Versions after 2 quote their paths, which may then hold blanks.
  std::string Read_Path(const Scenario_Data::Slot slot) {
    std::string &path = data.slots[slot].path;
    // The fraction counts here but not in Version_Number: version 2.5 has quoted paths, yet its
    // terrain and heightmap are read as version 2.
    if (data.version > 2.0f) {
      parser.Read_Quoted_String(path, CONSUME);
    } else {
      parser.Read_Word(path, CONSUME);
    }
    return path;
  }

  // The checks run from cheap to costly: usable sides, then a file large enough for them, and only
  // then the allocation. Without an earlier dimensions line the sides are still 0 and the load
  // ends here.
  bool Read_Terrain() {
    const std::string path = Read_Path(Scenario_Data::TERRAIN_FILE);
    if (!Dimensions_Usable()) {
      return false;
    }
    uint64_t fileBytes = 0;
    bool opened = false;
    // A 100 x 100 map needs at least 10,000 * 27 = 270,000 bytes. The opened flag tells a file
    // that cannot be opened from one that is too short, as each has its own box.
    if (!Scenario_Terrain::File_Holds(data.baseDirectory + path, data.width, data.height, fileBytes, opened)) {
      if (!opened) {
        boxes.Show("TERRAIN LOAD ERROR", "could not open terrain file \"" + data.baseDirectory + path + "\"\n");
        return false;
      }
      Show_Size_Error("its terrain file \"" + path + "\" of " + std::to_string(fileBytes) +
                      " bytes cannot hold a line for each tile");
      return false;
    }
    try {
      data.terrain = std::make_unique<Scenario_Terrain>(data.width, data.height);
    } catch (const std::bad_alloc &) {
      Show_Size_Error("there is not enough memory for its terrain");
      return false;
    }
    return data.terrain->Read(data.baseDirectory + path, Version_Number(), database, boxes);
  }

  void Show_Size_Error(const std::string &why) {
    boxes.Show(LOAD_ERROR_TITLE, "scenario \"" + data.slots[Scenario_Data::SCENARIO_FILE].path + "\" of " +
                                     std::to_string(data.width) + " x " + std::to_string(data.height) +
                                     " tiles cannot be loaded: " + why);
  }

  // The constructor answers an unusable image with a blank one, so only unusable dimensions or a
  // lack of memory make this false.
  bool Read_Heightmap() {
    const std::string path = Read_Path(Scenario_Data::HEIGHTMAP);
    if (!Dimensions_Usable()) {
      return false;
    }
    try {
      data.heightmap = std::make_unique<Scenario_Heightmap>(data.width, data.height, data.baseDirectory + path,
                                                            Version_Number(), false, boxes);
    } catch (const std::bad_alloc &) {
      Show_Size_Error("there is not enough memory for its heightmap");
      return false;
    }
    return true;
  }

  // A group defined twice is the one result that ends the load; after any other result the
  // scenario is read on.
  bool Read_Database() {
    const std::string path = Read_Path(Scenario_Data::TEXTURE_DATABASE);
    return database.Load(data.baseDirectory + path, fileList, boxes, databaseProgress) !=
           editor_texture_group_manager::DUPLICATE_GROUP;
  }

  // Reads red, green and blue in that order. Rgb keeps the low 8 bits of each: 159 197 230 gives
  // 0x9FC5E6, while 256 would become 0 and -1 would become 255.
  uint32_t Read_Colour() {
    int32_t channels[3] = {};
    for (int32_t &channel : channels) {
      parser.Read_Int(channel, CONSUME);
    }
    return Scenario_Data::Rgb(static_cast<uint32_t>(channels[0]), static_cast<uint32_t>(channels[1]),
                              static_cast<uint32_t>(channels[2]));
  }

  // Lake lines add up: each is passed to the list, where a repeat of another keyword replaces the
  // earlier value.
  void Read_Lake() {
    float position[3] = {};
    for (float &value : position) {
      parser.Read_Float(value, CONSUME);
    }
    data.lakes.Add(position[0], position[1], position[2], boxes);
  }

  int32_t Version_Number() const { return static_cast<int32_t>(data.version); }

  Scenario_Data &data;
  Text_File_Parser &parser;
  editor_texture_group_manager &database;
  Texture_File_List &fileList;
  Map_Box_Log &boxes;
  Text_File_Parser_Callback *databaseProgress;
  Rasteriser_driver *rasteriser;
};

void Fill_Slot(Scenario_Data &data, Scenario_Data::File_Slot &slot) {
  slot.fullPath = data.baseDirectory + slot.path;
  slot.title = Map_Path::Title_Of(slot.fullPath);
}

// The zones and objectives paths are derived from the scenario's own: one titled Island gets
// Island_zones.txt and Island_mission_objectives.pcx. They are set before the loop so that it
// gives them full paths and titles too.
void Finish_Slots(Scenario_Data &data, const std::string &path) {
  const std::string sideBase = Map_Path::Directory_Of(path) + Map_Path::Title_Of(path);
  data.slots[Scenario_Data::ZONES_FILE].path = sideBase + "_zones.txt";
  data.slots[Scenario_Data::MISSION_OBJECTIVES].path = sideBase + "_mission_objectives.pcx";
  for (Scenario_Data::File_Slot &slot : data.slots) {
    Fill_Slot(data, slot);
  }
}

}  // namespace

bool Read_Scenario_File(Scenario_Data &data, const std::string &path, editor_texture_group_manager &database,
                        Texture_File_List &fileList, Map_Box_Log &boxes, Text_File_Parser_Callback *databaseProgress,
                        Rasteriser_driver *const rasteriser, const bool withSideData) {
  // Set before anything can fail, because the reader's error boxes quote this slot's path.
  data.slots[Scenario_Data::SCENARIO_FILE].path = path;
  // A path outside the data areas is never handed to the parser; an empty name goes in its place.
  Text_File_Parser parser(Map_Path::Is_Inside_Data(path) ? std::string_view(path) : std::string_view(),
                          &Scenario_Keywords(), false);
  if (!parser.OK) {
    boxes.Show(LOAD_ERROR_TITLE, "failed to open file \"" + path + "\"");
    return false;
  }
  Scenario_Reader reader(data, parser, database, fileList, boxes, databaseProgress, rasteriser);
  while (parser.Next_Keyword()) {
    if (!reader.Read_Line()) {
      return false;
    }
  }
  // Needed even though Read_Dimensions checks: the file may have no dimensions line at all, and
  // the edge is known for certain only now.
  if (!reader.Dimensions_Usable(true)) {
    return false;
  }
  // The file had no terrain line. A heightmap line is not demanded, so data.heightmap can still be
  // null after a successful load.
  if (data.terrain == nullptr) {
    boxes.Show("TERRAIN LOAD ERROR", "could not open terrain file \"\"\n");
    return false;
  }
  // Cleared only once nothing further can fail the load.
  data.unread = false;
  Finish_Slots(data, path);
  if (withSideData) {
    // The zones path is complete only after Finish_Slots. The result of the read is not looked at,
    // so the zones cannot fail the load.
    data.zoneSet = std::make_unique<Editor_Zone_Set>(data.width, data.height, data.edgeWidth);
    data.zoneSet->Read(data.slots[Scenario_Data::ZONES_FILE].fullPath, boxes);
  }
  // Must stay after the parsing, which depends on the file's own version; from here on the data
  // counts as version 4 whatever the file said.
  data.version = 4.0f;
  return true;
}
