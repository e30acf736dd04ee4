/*
 * Implements the model command in two stages. First it reads the recipes of a folder and checks
 * them together, so a mistake found there is reported before anything is written. Then it writes
 * the palette texture and, for each recipe, the mesh followed by its animations. A failure it
 * reports in either stage ends the run with exit code 1 and leaves files already written in place;
 * a wrong number of arguments gives 2.
 */
#include "tools/qvgen/Image_Encoder.h"
#include "tools/qvgen/Model_Builder.h"
#include "tools/qvgen/Model_Recipe.h"
#include "tools/qvgen/Qvgen_Command.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Animation_file_writer.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Mesh_file_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The file name is Model_Builder::PALETTE_NAME, which the meshes' material carries, so the two
// have to change together.
constexpr const char *PALETTE_PATH = "Quellvane Game Set/Textures/Palette.tga";

bool Model_Write_File(const fs::path &path, const std::vector<uint8_t> &bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A stream that failed to open stays failed through the write, so this one test covers both.
  if (!out) {
    std::fprintf(stderr, "qvgen model: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

bool Write_Palette(const fs::path &stage) {
  Bitmap palette;
  palette.Allocate(Model_Builder::PALETTE_WIDTH, Model_Builder::PALETTE_HEIGHT, Pixel_format::Colour_32(true));
  for (uint32_t y = 0; y < Model_Builder::PALETTE_HEIGHT; ++y) {
    for (uint32_t x = 0; x < Model_Builder::PALETTE_WIDTH; ++x) {
      // The palette's colours carry no alpha, so it is added as opaque: 0x8B5A2B becomes
      // 0xFF8B5A2B.
      palette.Set_Pixel(x, y, Colour(0xFF000000u | Model_Builder::Palette_Pixel(x, y)));
    }
  }
  std::vector<uint8_t> bytes;
  return Image_Encoder::Encode(palette, PALETTE_PATH, bytes) && Model_Write_File(stage / PALETTE_PATH, bytes);
}

// Writes a recipe's mesh and animations, each read back by the engine's own
// readers first, so that no file the game cannot load leaves the build.
bool Write_Model(const Model_Recipe &recipe, const fs::path &stage) {
  Mesh_cache meshes;
  Animation_cache cache(meshes, true);
  Mesh mesh;
  Model_Builder::Build_Mesh(recipe, mesh);
  const std::vector<uint8_t> meshBytes = Mesh_file_writer::Write(mesh);
  Mesh check;
  if (!check.Read(meshBytes, cache, "", 1)) {
    std::fprintf(stderr, "qvgen model: %s does not read back: %s\n", recipe.meshPath.c_str(),
                 check.Get_Error().c_str());
    return false;
  }
  const fs::path meshPath = stage / recipe.meshPath;
  if (!Model_Write_File(meshPath, meshBytes)) {
    return false;
  }
  // Animations name the mesh without its folder; they are written to the same folder as the mesh.
  const std::string meshName = meshPath.filename().string();
  for (const Model_Recipe::Animation &wanted : recipe.animations) {
    Animation animation;
    Model_Builder::Build_Animation(recipe, wanted, mesh, meshName, animation);
    const std::vector<uint8_t> bytes = Animation_file_writer::Write(animation, mesh);
    Animation checked;
    // Read against the mesh that was itself read back, not the built one, so the two sets of
    // written bytes are tried together.
    if (!checked.Read(bytes, wanted.name, check, false)) {
      std::fprintf(stderr, "qvgen model: %s of %s does not read back\n", wanted.name.c_str(),
                   recipe.meshPath.c_str());
      return false;
    }
    if (!Model_Write_File(meshPath.parent_path() / (wanted.name + ".Anim3"), bytes)) {
      return false;
    }
  }
  check.Release_Resources(cache);
  return true;
}

// qvgen model RECIPES STAGE: every "*.model" file of the folder RECIPES
// becomes meshes and animations under STAGE, with the palette texture they
// are coloured from.
int Run_Model(const std::vector<std::string> &arguments) {
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: qvgen model RECIPES STAGE\n");
    return 2;
  }
  std::vector<fs::path> files;
  std::error_code error;
  // With an error code the constructor does not throw: a folder that cannot be opened gives an
  // empty loop, and the test after it reports the failure.
  for (const fs::directory_entry &entry : fs::directory_iterator(arguments[0], error)) {
    if (entry.path().extension() == ".model") {
      files.push_back(entry.path());
    }
  }
  if (error) {
    std::fprintf(stderr, "qvgen model: cannot list %s\n", arguments[0].c_str());
    return 1;
  }
  // Directories are listed in no set order; sorting makes the order of recipes, and which error
  // comes first, the same on each run.
  std::sort(files.begin(), files.end());
  std::vector<Model_Recipe> recipes;
  for (const fs::path &file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Model_Recipe> read;
    std::string why;
    if (!Parse_Model_Recipes(text, read, why)) {
      std::fprintf(stderr, "qvgen model: %s: %s\n", file.string().c_str(), why.c_str());
      return 1;
    }
    recipes.insert(recipes.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  }
  std::string why;
  // Has to wait until the files are all read, since it is given their recipes as one list.
  if (!Check_Carried_Models(recipes, why)) {
    std::fprintf(stderr, "qvgen model: %s\n", why.c_str());
    return 1;
  }
  const fs::path stage = arguments[1];
  if (!Write_Palette(stage)) {
    return 1;
  }
  for (const Model_Recipe &recipe : recipes) {
    if (!Write_Model(recipe, stage)) {
      return 1;
    }
  }
  return 0;
}

// Constructed during static initialisation, so the command is registered without a call from
// elsewhere in this code.
const Qvgen_Command_Registration modelRegistration("model", "model RECIPES STAGE", Run_Model);

}  // namespace
