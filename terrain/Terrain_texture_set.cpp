/*
 * Builds the materials for a landscape's ground, water and lighting pages, and gives them back
 * through the same source. Terrain loading tries the packed table first and falls back to a pair
 * of materials per texture file; either way the two form lists run in parallel, so one index picks
 * the same file or page in both. With no source the lists are filled with nulls and the counts
 * still hold. Lighting pages have a separate life: a terrain reload leaves them alone.
 */
#include "terrain/Terrain_texture_set.h"

#include "core/Diagnostic_Trace.h"
#include "core/Path_Utilities.h"
#include "core/Random_access_file.h"
#include "v/Rasteriser/DirectX_8/Engine_Load_Progress_Callback.h"
#include "terrain/Map_Path.h"
#include "terrain/Terrain_material_source.h"
#include "v/Rasteriser/DirectX_8/Driver_landscape_data.h"

namespace {

// Pages are made with the first texture option whatever the map asks.
constexpr int32_t PAGE_TEXTURE_OPTION = 1;

}  // namespace

Terrain_texture_set::Terrain_texture_set(Setup newSetup) : setup(std::move(newSetup)) {
  Load_Terrain_Textures(setup.progress);
  if (setup.lightingPages) {
    Load_Lighting_Pages();
  }
  if (setup.progress != nullptr) {
    setup.progress->End_Pass();
  }
}

Terrain_texture_set::~Terrain_texture_set() { Free(true); }

void Terrain_texture_set::Free(const bool releaseLightingPages) {
  Release_Terrain();
  if (setup.source != nullptr && waterSurface != nullptr) {
    setup.source->Release(waterSurface);
  }
  // Cleared so that a second Free, such as the destructor's after an explicit one, does not
  // release the water material twice.
  waterSurface = nullptr;
  if (releaseLightingPages) {
    Release_Lighting_Pages();
  }
}

void Terrain_texture_set::Release_Lighting_Pages() {
  if (setup.source != nullptr) {
    for (Cached_material *material : lightingPages) {
      setup.source->Release(material);
    }
  }
  lightingPages.clear();
  // pagesPrepared is set only after landscapeData was found non-null, and Set_Landscape_Data comes
  // through here before it swaps the pointer. So the pointer needs no check, and the data that
  // made the pages is the one told to drop them.
  if (pagesPrepared) {
    setup.landscapeData->Drop_Lighting_Pages();
    pagesPrepared = false;
  }
}

void Terrain_texture_set::Reload_Terrain_Textures() {
  // Must come first: the packed path appends to the form lists and the water pointer is simply
  // overwritten, so the old materials would otherwise stay in the lists or be lost unreleased.
  Free(false);
  Load_Terrain_Textures(nullptr);
}

void Terrain_texture_set::Set_Landscape_Data(Driver_landscape_data *const data) {
  Release_Lighting_Pages();
  setup.landscapeData = data;
}

void Terrain_texture_set::Load_Lighting_Pages() {
  Driver_landscape_data *const data = setup.landscapeData;
  if (data == nullptr || pagesPrepared) {
    return;
  }
  data->Prepare_Lighting_Pages();
  pagesPrepared = true;
  for (uint32_t down = 0; down < data->Pages_Down(); down++) {
    for (uint32_t across = 0; across < data->Pages_Across(); across++) {
      Driver_dynamic_texture *const page = data->Page_Texture(across, down);
      // A page without a material still takes a null slot, which keeps the index at down *
      // Pages_Across() + across: with 4 pages across, across 1 and down 2 is entry 9.
      lightingPages.push_back(setup.source != nullptr && page != nullptr ? setup.source->Load_Lighting_Page(*page)
                                                                         : nullptr);
    }
  }
}

Cached_material *Terrain_texture_set::Load(const std::string &fileName, const int32_t form,
                                           const int32_t option) const {
  if (setup.source == nullptr) {
    return nullptr;
  }
  return setup.source->Load(fileName, static_cast<Terrain_material_source::Form>(form), option);
}

void Terrain_texture_set::Release_Terrain() {
  if (setup.source != nullptr) {
    for (Cached_material *material : firstForm) {
      setup.source->Release(material);
    }
    for (Cached_material *material : secondForm) {
      setup.source->Release(material);
    }
  }
  firstForm.clear();
  secondForm.clear();
  packed.reset();
  materialCount = 0;
}

void Terrain_texture_set::Load_Terrain_Textures(Engine_Load_Progress_Callback *const progress) {
  if (!Load_Packed_Table(progress)) {
    // A table that was read but rejected is still held in packed; dropping it makes Packed() null,
    // in step with the per-file lists built below. The failed attempt began no progress pass, so
    // the number of steps is announced once.
    Release_Terrain();
    if (progress != nullptr) {
      progress->Begin_Texture_Pass(static_cast<uint32_t>(setup.texturePaths.size()));
    }
    for (const std::string &path : setup.texturePaths) {
      firstForm.push_back(Load(path, Terrain_material_source::FIRST_TERRAIN, setup.textureOption));
      secondForm.push_back(Load(path, Terrain_material_source::SECOND_TERRAIN, setup.textureOption));
      if (progress != nullptr) {
        progress->Step_Texture_Pass();
      }
    }
    materialCount = setup.texturePaths.size();
  }
  waterSurface = Load(setup.skyDirectory + "Water_Surface.pcx", Terrain_material_source::WATER, setup.textureOption);
}

// A missing table is the usual case and says nothing; a table that cannot
// be used leaves a line on the trace and the per-file materials.
bool Terrain_texture_set::Load_Packed_Table(Engine_Load_Progress_Callback *const progress) {
  const std::string tablePath = setup.databaseDirectory + setup.terrainTitle + ".lttt";
  Random_access_file file;
  if (!Map_Path::Is_Inside_Data(tablePath) || !file.Open(To_Wide_String(tablePath), false)) {
    return false;
  }
  packed = std::make_unique<Packed_terrain_textures>();
  std::string problem;
  if (!packed->Read(file.Get_Data(), problem)) {
    Diagnostic_Trace("packed texture table \"%s\" ignored: %s\n", tablePath.c_str(), problem.c_str());
    return false;
  }
  packed->Match_Paths(setup.texturePaths);
  // Nothing joins the form lists until the table has passed this last check, so a refusal leaves
  // only packed to clear.
  if (!packed->Covers(setup.usedCells, problem)) {
    Diagnostic_Trace("packed texture table \"%s\" ignored: it lacks %s\n", tablePath.c_str(), problem.c_str());
    return false;
  }
  const std::vector<std::string> &pages = packed->Page_Names();
  if (progress != nullptr) {
    progress->Begin_Texture_Pass(static_cast<uint32_t>(pages.size()));
  }
  for (const std::string &page : pages) {
    const std::string pagePath = setup.databaseDirectory + "Packed\\" + page + ".pcx";
    firstForm.push_back(Load(pagePath, Terrain_material_source::FIRST_TERRAIN, PAGE_TEXTURE_OPTION));
    secondForm.push_back(Load(pagePath, Terrain_material_source::SECOND_TERRAIN, PAGE_TEXTURE_OPTION));
    if (progress != nullptr) {
      progress->Step_Texture_Pass();
    }
  }
  materialCount = pages.size();
  return true;
}
