#pragma once

#include "core/Text_File_Parser_Callback.h"
#include "v/Rasteriser/DirectX_8/Engine_Load_Progress_Callback.h"
#include "terrain/Map_Box_Log.h"
#include "terrain/Scenario_Data.h"
#include "terrain/Texture_File_List.h"
#include "terrain/editor_texture_group_manager.h"
#include "v/Structures/Value_grid.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

class CPwLabel;
class CPwProgressBar;
class CPwWidget;
class CStringTable;
class Landscape;
class Load_Progress_Network;
class Rasteriser_driver;
class Terrain_material_source;

// What a map load reports to and shows through.
struct Scenario_Load_Context {
  // Every box the load shows goes here; not owned. Null: the scenario
  // keeps its own log, which shows each box.
  Map_Box_Log *boxes = nullptr;
  // The host or client session of a network game; null otherwise.
  Load_Progress_Network *network = nullptr;
  // The captions of the loading passes; without it, or without a pass's
  // key, the caption is the key.
  CStringTable *strings = nullptr;
  // The terrain's materials; null builds the landscape without them.
  Terrain_material_source *materials = nullptr;
  // Takes the map's fog colour as soon as the scenario file names it; null
  // without a display.
  Rasteriser_driver *rasteriser = nullptr;
  // Reads what only an editor needs: the zones side file.
  bool withSideData = false;
};

// One map: a scenario file read with its texture database, terrain file,
// heightmap and lakes, shared by file name. It reports the loading passes
// with a progress bar and caption on the application window, or over the
// network in a network game.
class pm_scenario : public Engine_Load_Progress_Callback, private Text_File_Parser_Callback {
 public:
  // The scenario of that name, exactly as written (case matters): shared
  // with one more use when loaded before, else read now with one use.
  static pm_scenario &Load_Or_Share(const std::string &name, const Scenario_Load_Context &context);
  // One use fewer; the scenario stays registered.
  void Release();
  // Deletes the first scenario of that name with no uses left.
  static void Free_If_No_Uses(const std::string &name);
  // The use count of the first scenario of that name; 0 when none.
  static int32_t Use_Count(const std::string &name);

  // False when the scenario file could not be read into a playable map.
  bool Is_Loaded() const { return loaded; }
  const Scenario_Data &Data() const { return data; }
  const editor_texture_group_manager &Texture_Database() const { return database; }
  const Texture_File_List &Texture_Files() const { return fileList; }
  const std::string &Get_Minimap_Name() const { return data.slots[Scenario_Data::MINIMAP].path; }
  float Load_Milliseconds() const { return loadMilliseconds; }
  const CPwProgressBar &Progress_Bar() const { return *bar; }
  const CPwLabel &Caption() const { return *caption; }

  // Builds the landscape from this map: heights, then (unless it was built
  // already or skipTileTextures) every tile's texture, then the lakes. False,
  // with a box shown, when a tile names a texture the database lacks.
  bool Build_Landscape(Landscape &landscape, int32_t textureOption, bool skipTileTextures);

  void Begin_Landscape_Pass(uint32_t count) override { Begin_Pass(5, count); }
  void End_Pass() override;
  void Step_Landscape_Pass() override { Step_Pass(); }
  void Begin_Texture_Pass(uint32_t count) override { Begin_Pass(6, count); }
  void Step_Texture_Pass() override { Step_Pass(); }

  ~pm_scenario() override;

 private:
  pm_scenario(const std::string &name, const Scenario_Load_Context &context);

  // Ends a widget of the application window with the scenario.
  struct Widget_Destroyer {
    void operator()(CPwWidget *widget) const;
  };

  void Begin_Pass(int32_t stage, uint32_t count);
  void Step_Pass();
  void Report_Step();
  void On_Line(Text_File_Parser &parser) override;
  Value_grid Height_Grid(uint32_t gridWidth, uint32_t gridHeight) const;
  bool Set_Tile_Textures(Landscape &landscape);
  void Make_Texture_Set(Landscape &landscape, int32_t textureOption);
  Map_Box_Log &Boxes() { return *context.boxes; }

  Scenario_Load_Context context;
  Map_Box_Log ownBoxes;
  Scenario_Data data;
  Texture_File_List fileList;
  editor_texture_group_manager database;
  bool loaded = false;
  float loadMilliseconds = 0.0f;
  Landscape *landscape = nullptr;
  std::unique_ptr<CPwProgressBar, Widget_Destroyer> bar;
  std::unique_ptr<CPwLabel, Widget_Destroyer> caption;
  int32_t stage = 0;
  std::chrono::steady_clock::time_point lastRedraw;
};
