#pragma once

#include <string>

struct Scenario_Data;
class Map_Box_Log;
class Rasteriser_driver;
class Text_File_Parser_Callback;
class Texture_File_List;
class editor_texture_group_manager;

// Largest map side in tiles: tile coordinates travel as 16-bit numbers.
constexpr int32_t MAX_SCENARIO_SIDE = 32767;

// Reads a scenario file into data, loading its texture database, terrain
// file and heightmap on the way. False, with a box shown, when the map
// cannot be played: the file does not open, its dimensions are unusable,
// the terrain file is missing or a texture group is defined twice. A missing
// or unusable heightmap only flattens the map. The rasteriser, when given,
// takes the map's fog colour as soon as the file names it. With side data
// the zones side file is read too.
bool Read_Scenario_File(Scenario_Data &data, const std::string &path, editor_texture_group_manager &database,
                        Texture_File_List &fileList, Map_Box_Log &boxes,
                        Text_File_Parser_Callback *databaseProgress = nullptr, Rasteriser_driver *rasteriser = nullptr,
                        bool withSideData = false);
