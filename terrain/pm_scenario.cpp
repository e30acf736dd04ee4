/*
 * Keeps the loaded maps in a registry that counts their uses, and builds landscapes from them. The
 * constructor reads the scenario file with its database and passes itself along, so the parser's
 * lines arrive at On_Line; Build_Landscape passes it on in the same way for the landscape and
 * texture passes. These callbacks share the bar, the caption and stage, and Report_Step turns the
 * bar's position into a redraw or a network message. A pass runs from Begin_Pass to End_Pass,
 * which sets stage back to 0.
 */
#include "terrain/pm_scenario.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwProgressBar.h"
#include "core/CStringTable.h"
#include "core/Path_Utilities.h"
#include "core/Text_File_Parser.h"
#include "terrain/Landscape.h"
#include "terrain/Load_Progress_Network.h"
#include "terrain/Read_Scenario_File.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace {

// The registry holds its scenarios through pointers, so references from Load_Or_Share stay valid
// while the vector grows or shifts, until the entry itself is erased.
struct Registry_Entry {
  std::unique_ptr<pm_scenario> scenario;
  std::string name;
  int32_t uses;
};

// In creation order; emptied only when the program ends.
std::vector<Registry_Entry> &Registry() {
  static std::vector<Registry_Entry> registry;
  return registry;
}

constexpr uint32_t BAR_COLOUR = 0xFF00B3EE;
constexpr CPwRect BAR_RECT = {0.0f, 0.98f, 1.0f, 1.0f};
constexpr CPwRect CAPTION_RECT = {0.05f, 0.92f, 1.0f, 1.0f};
const char *const CAPTION_FONT = "FONTS\\Text_Box\\15\\Text Box - 15";
// Without a network game the screen is redrawn at most this often per pass.
constexpr std::chrono::milliseconds REDRAW_INTERVAL(250);
// Stage numbers choose the caption and go out with the network progress. Passes 5 and 6 begin in
// the callback overrides of the class.
constexpr int32_t TILE_PASS = 7;
constexpr int32_t DATABASE_PASS = 4;

const char *Caption_Key(const int32_t stage) {
  switch (stage) {
    case 4:
      return "LOADING_PROGRESS_FOURTH_PASS";
    case 5:
      return "LOADING_PROGRESS_FIFTH_PASS";
    case 6:
      return "LOADING_PROGRESS_SIXTH_PASS";
    default:
      return "LOADING_PROGRESS_SEVENTH_PASS";
  }
}

// A texture's offset in its file, in quarters of a 256-pixel texture.
uint8_t Quarter_Cell(const int32_t offset) {
  // The cuts lie a little below the exact quarters, so 64, 128 and 192 (0.25, 0.5 and 0.75) give
  // 1, 2 and 3 with some room to spare: 62 still gives 1, while 61 gives 0.
  const float v = static_cast<float>(offset) / 256.0f;
  return v <= 0.24f ? 0 : v <= 0.49f ? 1 : v <= 0.74f ? 2 : 3;
}

}  // namespace

// A scenario that failed to load is registered and shared like a good one, so callers have to ask
// Is_Loaded. On sharing, the boxes, strings and materials of the first load stay in use; the
// network session alone is replaced.
pm_scenario &pm_scenario::Load_Or_Share(const std::string &name, const Scenario_Load_Context &context) {
  for (Registry_Entry &entry : Registry()) {
    if (entry.name == name) {
      entry.uses++;
      // Progress goes to the session of the load that asks now: the one of
      // the first load may be long gone.
      entry.scenario->context.network = context.network;
      return *entry.scenario;
    }
  }
  Registry().push_back({std::unique_ptr<pm_scenario>(new pm_scenario(name, context)), name, 1});
  return *Registry().back().scenario;
}

// Frees nothing: at 0 uses the scenario can still be shared again without a new read, until
// Free_If_No_Uses erases it.
void pm_scenario::Release() {
  for (Registry_Entry &entry : Registry()) {
    if (entry.scenario.get() == this) {
      entry.uses--;
      return;
    }
  }
}

void pm_scenario::Free_If_No_Uses(const std::string &name) {
  std::vector<Registry_Entry> &registry = Registry();
  const auto unused = std::find_if(registry.begin(), registry.end(), [&](const Registry_Entry &entry) {
    return entry.name == name && entry.uses <= 0;
  });
  // Erasing deletes the scenario and, through Widget_Destroyer, ends its bar and caption.
  if (unused != registry.end()) {
    registry.erase(unused);
  }
}

int32_t pm_scenario::Use_Count(const std::string &name) {
  for (const Registry_Entry &entry : Registry()) {
    if (entry.name == name) {
      return entry.uses;
    }
  }
  return 0;
}

void pm_scenario::Widget_Destroyer::operator()(CPwWidget *const widget) const { widget->Destroy(); }

pm_scenario::pm_scenario(const std::string &name, const Scenario_Load_Context &loadContext)
    : context(loadContext), bar(new CPwProgressBar), caption(new CPwLabel) {
  const auto start = std::chrono::steady_clock::now();
  // Children of the application window, drawn over the frame by its loop
  // while they are shown.
  bar->SetBarColour(BAR_COLOUR);
  bar->SetRect(BAR_RECT);
  caption->SetFont(CAPTION_FONT, false);
  caption->SetRect(CAPTION_RECT);
  CPwApplication &application = CPwApplication::Instance();
  application.AddChild(bar.get());
  application.AddChild(caption.get());
  // Boxes() dereferences this pointer, so it has to be set before the read below uses it.
  if (context.boxes == nullptr) {
    context.boxes = &ownBoxes;
  }
  loaded = Read_Scenario_File(data, name, database, fileList, Boxes(), this, context.rasteriser,
                              context.withSideData);
  // The first database line begins this pass in On_Line, but no callback here marks the last line,
  // so the pass is ended after the read. If no line was reported, stage is still 0 and there is
  // nothing to end.
  if (stage == DATABASE_PASS) {
    End_Pass();
  }
  loadMilliseconds = std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Defined here, where the widget classes are complete: the deleter has to convert their pointers
// to CPwWidget.
pm_scenario::~pm_scenario() = default;

void pm_scenario::Begin_Pass(const int32_t newStage, const uint32_t count) {
  stage = newStage;
  // In a network game the widgets are not shown, yet the bar is still set and stepped, because
  // Report_Step takes the percentage from it.
  if (context.network == nullptr) {
    bar->Show(true);
    caption->Show(true);
  }
  bar->SetPos(0);
  bar->SetRange(static_cast<int32_t>(count));
  const char *const key = Caption_Key(newStage);
  // A table without the key (no language file loaded) shows the key itself.
  const bool translated = context.strings != nullptr && context.strings->FindIndex(key) >= 0;
  caption->text = translated ? std::wstring(context.strings->LookupNarrow(key)) : To_Wide_String(key);
  CPwApplication::Instance().RedrawNow();
  lastRedraw = std::chrono::steady_clock::now();
}

void pm_scenario::Step_Pass() {
  bar->StepBy(1);
  Report_Step();
}

void pm_scenario::Report_Step() {
  if (context.network != nullptr) {
    // The product needs 64 bits, since the bar may count the bytes of a file: 30,000,000 * 100 is
    // beyond int32_t. Position 150 of 400 gives 37, and an empty range gives 0 instead of a
    // division by zero.
    const int32_t percent =
        bar->GetRange() == 0 ? 0 : static_cast<int32_t>(int64_t{bar->GetPos()} * 100 / bar->GetRange());
    context.network->Send_Load_Progress(stage, percent);
    context.network->Pump();
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (now - lastRedraw > REDRAW_INTERVAL) {
    CPwApplication::Instance().RedrawNow();
    lastRedraw = now;
  }
}

void pm_scenario::End_Pass() {
  bar->Show(false);
  caption->Show(false);
  stage = 0;
  CPwApplication::Instance().RedrawNow();
}

// Progress through the database is measured in bytes: the file size is the range and the parser's
// offset the position.
void pm_scenario::On_Line(Text_File_Parser &parser) {
  if (stage != DATABASE_PASS) {
    Begin_Pass(DATABASE_PASS, parser.Get_File_Size());
  }
  bar->SetRange(static_cast<int32_t>(parser.Get_File_Size()));
  bar->SetPos(static_cast<int32_t>(parser.Get_Offset()));
  Report_Step();
}

void pm_scenario::Make_Texture_Set(Landscape &target, const int32_t textureOption) {
  Terrain_texture_set::Setup setup;
  setup.source = context.materials;
  setup.texturePaths = fileList.Paths();
  setup.textureOption = textureOption;
  setup.skyDirectory = data.skyTexturesDirectory;
  setup.databaseDirectory = database.Directory();
  setup.terrainTitle = data.slots[Scenario_Data::TERRAIN_FILE].title;
  setup.progress = this;
  // Cells are numbered row by row, four to a row: x 128 and y 64 give 2 + 4 * 1 = 6. The loops
  // below list the textures of the whole database, whether a tile uses them or not.
  const auto use = [&](const Texture_Entry &entry) {
    setup.usedCells.emplace_back(entry.fileIndex, Quarter_Cell(entry.x) + 4 * Quarter_Cell(entry.y));
  };
  for (const Texture_Group &group : database.Groups()) {
    for (const Texture_Entry &texture : group.textures) {
      use(texture);
      for (const Texture_Entry &matching : texture.matching) {
        use(matching);
      }
    }
  }
  target.Make_Texture_Set(std::move(setup));
}

// The heightmap's palette indexes as floats, scaled by the scenario's
// factor. Image rows run the other way from grid rows.
Value_grid pm_scenario::Height_Grid(const uint32_t gridWidth, const uint32_t gridHeight) const {
  std::vector<uint32_t> indexes;
  indexes.reserve(size_t{gridWidth} * gridHeight);
  for (int64_t z = 0; z < gridHeight; z++) {
    for (int64_t x = 0; x < gridWidth; x++) {
      // With 128 rows of tiles the grid has 129 rows of points: z 0 reads image row 128 and z 128
      // reads row 0. Without a heightmap the ground is flat at 0.
      const uint8_t index = data.heightmap != nullptr ? data.heightmap->Height_Index_At(x, data.height - z) : 0;
      // Value_grid is filled with 32-bit words, so the floats travel as their bits;
      // Build_Landscape casts them back after the scaling.
      indexes.push_back(std::bit_cast<uint32_t>(static_cast<float>(index)));
    }
  }
  Value_grid grid(gridWidth, gridHeight, indexes);
  grid.Scale(data.heightScaleFactor);
  return grid;
}

bool pm_scenario::Build_Landscape(Landscape &target, const int32_t textureOption, const bool skipTileTextures) {
  landscape = &target;
  if (!loaded) {
    return false;
  }
  // A landscape that is already built skips heights and textures and gets just the lakes.
  if (!target.Is_Built()) {
    Landscape::Build_Input input;
    input.gridWidth = static_cast<uint32_t>(data.width) + 1;
    input.gridHeight = static_cast<uint32_t>(data.height) + 1;
    const Value_grid grid = Height_Grid(input.gridWidth, input.gridHeight);
    input.heights.reserve(grid.Values().size());
    for (const uint32_t value : grid.Values()) {
      input.heights.push_back(std::bit_cast<float>(value));
    }
    input.sunVector = {data.sunVector[0], data.sunVector[1], data.sunVector[2]};
    input.sunColour = data.sunColour;
    input.edge = static_cast<uint32_t>(data.edgeWidth);
    input.progress = this;
    if (!target.Build(input)) {
      return false;
    }
    Make_Texture_Set(target, textureOption);
    if (!skipTileTextures && !Set_Tile_Textures(target)) {
      return false;
    }
  }
  data.lakes.Place_All(target);
  return true;
}

bool pm_scenario::Set_Tile_Textures(Landscape &target) {
  const std::string &title = data.slots[Scenario_Data::TERRAIN_FILE].title;
  Begin_Pass(TILE_PASS, target.Width() * target.Height());
  for (uint32_t z = 0; z < target.Height(); z++) {
    for (uint32_t x = 0; x < target.Width(); x++) {
      const Terrain_Tile_Record *const record = data.terrain->Get_Tile(x, z);
      const Texture_Entry *const texture =
          record != nullptr ? database.Find_Texture(record->groupIndex, record->textureId) : nullptr;
      // The file index is handed on as 8 bits. Index 256 would be cut to 0 and name another file,
      // so it is refused like a missing texture.
      if (texture == nullptr || texture->fileIndex > UINT8_MAX) {
        const std::string *const group = record != nullptr ? database.Group_Name(record->groupIndex) : nullptr;
        Boxes().Show("SCENARIO LOAD ERROR",
                     "could not find texture (" + std::to_string(record != nullptr ? record->textureId : -1) +
                         ") in group \"" + (group != nullptr ? *group : std::string()) + "\" referenced at X - " +
                         std::to_string(x + 1) + ", Z - " + std::to_string(z + 1) + " in \"" + title + "\"");
        // The early return has to end the pass too, or the bar would stay shown and stage would
        // stay at 7.
        End_Pass();
        return false;
      }
      target.Set_Tile_Texture(x, z, static_cast<uint8_t>(texture->fileIndex), Quarter_Cell(texture->x),
                              Quarter_Cell(texture->y), record->flip1 != 0, record->flip2 != 0, record->rotation);
      Step_Pass();
    }
  }
  End_Pass();
  return true;
}
