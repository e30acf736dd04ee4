/*
 * Registers the "map" command, which turns one sketch into a map's heightmap, terrain listing,
 * minimap, textures and sky images. Run_Map parses the sketch, then calls the writers in turn and
 * stops at the first failure. Each writer builds its image or text in memory and ends in
 * Map_Write_File; 32-bit images pass through Map_Write_Image for encoding, while palettised ones
 * go straight to Pcx_File. Variation comes from Noise with fixed salts, so it repeats from run to
 * run. Heightmap and minimap are flipped, with z = 0 on the bottom image row.
 */
#include "tools/qvgen/Image_Encoder.h"
#include "tools/qvgen/Map_Sketch.h"
#include "tools/qvgen/Qvgen_Command.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Pcx_File.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr uint32_t TEXTURE_SIDE = 256;
constexpr uint32_t SKY_SIDE = 64;
constexpr uint32_t MAP_OPAQUE = 0xFF000000u;
constexpr uint32_t WATER_COLOUR = 0x3060B0;

// The same noise every build: a hash of the pixel and a salt.
uint32_t Noise(const uint32_t x, const uint32_t y, const uint32_t salt) {
  // Unsigned overflow wraps by definition, so the result is the same on every platform. The shifts
  // bring high bits down into the low ones, which matters because callers take small remainders:
  // without them, the value modulo 8 would repeat every eight pixels.
  uint32_t h = x * 374761393u + y * 668265263u + salt * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

uint32_t Tinted(const uint32_t rgb, const int32_t delta) {
  uint32_t out = 0;
  for (const uint32_t shift : {16u, 8u, 0u}) {
    // The sum is signed so that a negative delta can be clamped at 0. Without the clamp a channel
    // could spill into its neighbour: 0xD8 plus 94 is 310, which is held at 255.
    const int32_t channel = std::clamp(static_cast<int32_t>(rgb >> shift & 0xFF) + delta, 0, 255);
    out |= static_cast<uint32_t>(channel) << shift;
  }
  return out;
}

// A sketch may write its paths with backslashes, which are separators only on Windows. The name is
// taken by value because it is altered here.
std::filesystem::path Output_Path(const std::filesystem::path &root, std::string name) {
  for (char &c : name) {
    c = c == '\\' ? '/' : c;
  }
  return root / name;
}

bool Map_Write_File(const std::filesystem::path &root, const std::string &name, const std::vector<uint8_t> &bytes) {
  const std::filesystem::path target = Output_Path(root, name);
  // A failure here needs no check of its own: the file then cannot be opened, and the stream's
  // state reports it after the close.
  std::error_code ignored;
  std::filesystem::create_directories(target.parent_path(), ignored);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "qvgen map: cannot write %s\n", target.string().c_str());
  }
  return static_cast<bool>(out);
}

bool Map_Write_Image(const std::filesystem::path &root, const std::string &name, const Bitmap &argb) {
  std::vector<uint8_t> bytes;
  if (!Image_Encoder::Encode(argb, name, bytes)) {
    std::fprintf(stderr, "qvgen map: %s cannot be encoded\n", name.c_str());
    return false;
  }
  return Map_Write_File(root, name, bytes);
}

// Index = height, over a grey palette; image row 0 is the map's last point row.
bool Write_Heightmap(const Map_Sketch &sketch, const std::filesystem::path &root) {
  std::array<uint8_t, Bitmap::PALETTE_BYTES> grey{};
  for (size_t i = 0; i < 256; i++) {
    grey[i * 3] = grey[i * 3 + 1] = grey[i * 3 + 2] = static_cast<uint8_t>(i);
  }
  Bitmap image;
  // Heights belong to the tiles' corner points, one more than the tiles each way: 64 by 64 tiles
  // need 65 by 65 pixels. The loops use <= for the same reason.
  image.Allocate(sketch.width + 1, sketch.height + 1, Pixel_format::Palettised(), grey);
  for (uint32_t z = 0; z <= sketch.height; z++) {
    for (uint32_t x = 0; x <= sketch.width; x++) {
      image.Set_Byte(x, sketch.height - z, sketch.Point_Index(x, z));
    }
  }
  std::vector<uint8_t> bytes;
  return Pcx_File::Write(image, bytes) && Map_Write_File(root, sketch.heightmap, bytes);
}

// One line per tile, from column 0 of the last row along each row and down.
bool Write_Terrain_File(const Map_Sketch &sketch, const std::filesystem::path &root) {
  std::string text;
  // The test comes before the decrement, so a height of 3 visits rows 2, 1 and 0 and the unsigned
  // counter is never used after wrapping.
  for (uint32_t row = sketch.height; row-- > 0;) {
    for (uint32_t x = 0; x < sketch.width; x++) {
      const Map_Sketch::Group &group = sketch.Tile_Group(x, row);
      // A quarter turn from 0 to 3, hashed from the tile's position, so a tile keeps its rotation
      // when the map is built again.
      const uint32_t rotation = Noise(x, row, 7) % 4;
      text += "X " + std::to_string(x) + " Z " + std::to_string(row) + " GROUP [" + group.name + "] TEXTURE " +
              std::to_string(group.textureId) + " ROTATION " + std::to_string(rotation) + " FLIP_U 0 FLIP_V 0\n";
    }
  }
  return Map_Write_File(root, sketch.terrainFile, std::vector<uint8_t>(text.begin(), text.end()));
}

bool Under_A_Lake(const Map_Sketch &sketch, const uint32_t x, const uint32_t z) {
  // The ground is the tile's own level times the scale. Ground exactly at a lake's level counts as
  // under water: level 3 at scale 0.5 is 1.5, which a lake at 1.5 covers. One such lake is enough,
  // wherever the tile lies.
  const float ground = static_cast<float>(sketch.levels.at(sketch.heightRows[z][x])) * sketch.heightScale;
  for (const Map_Sketch::Lake &lake : sketch.lakes) {
    if (ground <= lake.level) {
      return true;
    }
  }
  return false;
}

bool Write_Minimap(const Map_Sketch &sketch, const std::filesystem::path &root) {
  Bitmap image;
  image.Allocate(sketch.width, sketch.height, Pixel_format::Colour_32(true));
  for (uint32_t z = 0; z < sketch.height; z++) {
    for (uint32_t x = 0; x < sketch.width; x++) {
      const uint32_t rgb = Under_A_Lake(sketch, x, z) ? WATER_COLOUR : sketch.Tile_Group(x, z).colour;
      // Tiles, unlike the heightmap's points, run only to height - 1, hence the extra one in the
      // flip.
      image.Set_Pixel(x, sketch.height - 1 - z, Colour(MAP_OPAQUE | rgb));
    }
  }
  return Map_Write_Image(root, sketch.minimap, image);
}

// Noise in eight steps of tint, few enough colours for an 8-bit PCX.
Bitmap Noise_Image(const uint32_t side, const uint32_t rgb, const uint32_t salt) {
  Bitmap image;
  image.Allocate(side, side, Pixel_format::Colour_32(true));
  for (uint32_t y = 0; y < side; y++) {
    for (uint32_t x = 0; x < side; x++) {
      // The remainder 0 to 7 becomes -21 to 21 in steps of 6, centred on zero so the average stays
      // near the given colour. Halving x and y gives each two-by-two block one tint. The cast must
      // come before the subtraction, which would wrap in unsigned arithmetic.
      const int32_t delta = static_cast<int32_t>(Noise(x / 2, y / 2, salt) % 8) * 6 - 21;
      image.Set_Pixel(x, y, Colour(MAP_OPAQUE | Tinted(rgb, delta)));
    }
  }
  return image;
}

// The clouds' shadow on the ground: index = how much light gets through
// (255 all), over a grey palette; mostly light with soft darker patches.
bool Write_Cloud_Map(const std::filesystem::path &root, const std::string &name) {
  constexpr uint32_t BRIGHTEST = 255;
  constexpr uint32_t STEP = 10;
  std::array<uint8_t, Bitmap::PALETTE_BYTES> grey{};
  for (size_t i = 0; i < 256; i++) {
    grey[i * 3] = grey[i * 3 + 1] = grey[i * 3 + 2] = static_cast<uint8_t>(i);
  }
  Bitmap image;
  image.Allocate(SKY_SIDE, SKY_SIDE, Pixel_format::Palettised(), grey);
  for (uint32_t y = 0; y < SKY_SIDE; y++) {
    for (uint32_t x = 0; x < SKY_SIDE; x++) {
      // The remainder 0 to 5 takes off up to 50, giving 205 to 255, in patches of four by four
      // pixels.
      image.Set_Byte(x, y, static_cast<uint8_t>(BRIGHTEST - Noise(x / 4, y / 4, 11) % 6 * STEP));
    }
  }
  std::vector<uint8_t> bytes;
  return Pcx_File::Write(image, bytes) && Map_Write_File(root, name, bytes);
}

Bitmap Sky_Face(const bool top) {
  Bitmap image;
  image.Allocate(SKY_SIDE, SKY_SIDE, Pixel_format::Colour_32(true));
  for (uint32_t y = 0; y < SKY_SIDE; y++) {
    for (uint32_t x = 0; x < SKY_SIDE; x++) {
      // Sides grow lighter row by row, from 0 in row 0 to 63 * 96 / 64 = 94 in the last; the flat
      // top face has the same colour as their row 0. Multiplying first matters, since y / SKY_SIDE
      // alone would always be 0.
      const int32_t lighten = top ? 0 : static_cast<int32_t>(y * 96 / SKY_SIDE);
      image.Set_Pixel(x, y, Colour(MAP_OPAQUE | Tinted(0x5A8AD8, lighten)));
    }
  }
  return image;
}

bool Write_Sky(const Map_Sketch &sketch, const std::filesystem::path &root) {
  // File names are appended directly, so the directory must bring its own trailing separator.
  const std::string &dir = sketch.skyDirectory;
  bool ok = true;
  for (const char *face : {"sky_back.tga", "sky_front.tga", "sky_left.tga", "sky_right.tga"}) {
    // Once one image fails, the && skips the rest of the work, here and in the lines below.
    ok = ok && Map_Write_Image(root, dir + face, Sky_Face(false));
  }
  ok = ok && Map_Write_Image(root, dir + "sky_top.tga", Sky_Face(true));
  ok = ok && Write_Cloud_Map(root, dir + "sky_shadow_map.pcx");
  return ok && Map_Write_Image(root, dir + "Water_Surface.pcx", Noise_Image(SKY_SIDE, WATER_COLOUR, 12));
}

int Run_Map(const std::vector<std::string> &arguments) {
  if (arguments.size() != 2) {
    std::fprintf(stderr, "usage: qvgen map SKETCH OUT_DIR\n");
    return 2;
  }
  std::ifstream in(arguments[0], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "qvgen map: cannot read %s\n", arguments[0].c_str());
    return 1;
  }
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Map_Sketch sketch;
  std::string error;
  if (!sketch.Parse(text, error)) {
    std::fprintf(stderr, "qvgen map: %s: %s\n", arguments[0].c_str(), error.c_str());
    return 1;
  }
  const std::filesystem::path root(arguments[1]);
  bool ok = Write_Heightmap(sketch, root) && Write_Terrain_File(sketch, root) && Write_Minimap(sketch, root);
  for (size_t i = 0; ok && i < sketch.textures.size(); i++) {
    const Map_Sketch::Texture &texture = sketch.textures[i];
    // The salt is the texture's place in the list plus one, so two textures of the same colour
    // still get different noise. Reordering the list changes the pattern each one gets.
    ok = Map_Write_Image(root, texture.name, Noise_Image(TEXTURE_SIDE, texture.colour, static_cast<uint32_t>(i + 1)));
  }
  return ok && Write_Sky(sketch, root) ? 0 : 1;
}

// Constructed during static initialisation; nothing else here refers to Run_Map.
const Qvgen_Command_Registration mapRegistration("map", "map SKETCH OUT_DIR", Run_Map);

}  // namespace
