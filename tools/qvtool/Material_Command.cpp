/*
 * Makes materials by name through the engine's material cache and prints, for each, its renderer,
 * its cache entry, its base texture's size and its map names. With --png it also draws them in a
 * row on a display of its own, for several frames, and saves the back buffer; a device loss can be
 * simulated on the way to see the picture recover. The list of made materials runs parallel to the
 * list of names, with null for a failure, and printing and drawing both rely on that. The
 * materials are released while the display that owns their cache still stands.
 */
#include "platform/Registry.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "tools/qvtool/Tool_Display.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Renderers.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Texture.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Geometry_batcher.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"
#include "v/Rasteriser/DirectX_8/Material_description.h"
#include "v/Rasteriser/DirectX_8/Resource_name.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Png_File.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char *MATERIAL_USAGE = "material [--data DIR] [--png FILE] [--simulate-loss K] NAME...";
// The picture: one square per material in a row, on a strip this high.
constexpr int32_t PICTURE_HEIGHT = 64;
// In a strip 64 high this leaves 8 above and below, the same as the gap between squares.
constexpr int32_t SQUARE_SIDE = 48;
constexpr int32_t SQUARE_GAP = 8;
// Frames drawn after the last event, so that a restored device has drawn.
constexpr uint32_t SETTLING_FRAMES = 3;

// An empty png means no picture. A lossFrame of 0 means no simulated loss, because frames are
// counted from 1.
struct Material_Arguments {
  std::string png;
  uint32_t lossFrame = 0;
  std::vector<std::string> names;
};

// A word that is neither of the two options counts as a material name. Repeated names are kept,
// which lets the output show whether they share a cache entry.
bool Material_Parse_Arguments(const std::vector<std::string> &arguments, Material_Arguments &out) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    if (argument == "--png" || argument == "--simulate-loss") {
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        return false;
      }
      const std::string &value = arguments[++i];
      if (argument == "--png") {
        out.png = value;
        continue;
      }
      const char *const end = value.data() + value.size();
      const auto [last, error] = std::from_chars(value.data(), end, out.lossFrame);
      // The number has to fill the whole value, so "3x" and "-1" fail. A typed 0 is refused too,
      // as it would silently mean no loss.
      if (error != std::errc() || last != end || out.lossFrame == 0) {
        return false;
      }
      continue;
    }
    out.names.push_back(argument);
  }
  return !out.names.empty();
}

// Copied byte for byte into the batcher's vertex memory, so the order and size of the fields, 32
// bytes in all, must match the layout of the ONE_TEXTURE pool.
struct Screen_vertex {
  float x, y, z, rhw;
  uint32_t diffuse, specular;
  float u, v;
};

// White and unfogged: the material alone decides the colour.
constexpr uint32_t WHITE = 0xFFFFFFFFu;
// The fog factor travels in the top byte of the specular colour, where FF means no fog; the zero
// bytes below it add no highlight.
constexpr uint32_t NO_FOG = 0xFF000000u;

// Queues one textured square with its left edge at the given pixel. When the batcher yields no
// memory the square is left out and the frame goes on.
void Draw_Square(DirectX_8::Geometry_batcher &batcher, Cached_material &material, const float left) {
  using Pool = DirectX_8::Geometry_batcher::Pool;
  uint8_t *const out = batcher.Lock_Vertices(Pool::ONE_TEXTURE, material, 4, 2);
  if (out == nullptr) {
    return;
  }
  // The square spans 8 to 56 down the strip; the first one, with left at 8, also spans 8 to 56
  // across.
  const float top = static_cast<float>(PICTURE_HEIGHT - SQUARE_SIDE) / 2.0f;
  const float right = left + SQUARE_SIDE;
  const float bottom = top + SQUARE_SIDE;
  const Screen_vertex corners[] = {{left, top, 0.5f, 1.0f, WHITE, NO_FOG, 0.0f, 0.0f},
                                   {right, top, 0.5f, 1.0f, WHITE, NO_FOG, 1.0f, 0.0f},
                                   {left, bottom, 0.5f, 1.0f, WHITE, NO_FOG, 0.0f, 1.0f},
                                   {right, bottom, 0.5f, 1.0f, WHITE, NO_FOG, 1.0f, 1.0f}};
  std::memcpy(out, corners, sizeof corners);
  // Two triangles share the diagonal from corner 1 to corner 2, and both run clockwise on the
  // screen.
  const uint16_t triangles[] = {0, 1, 2, 2, 1, 3};
  batcher.Append_Indices(Pool::ONE_TEXTURE, triangles);
}

// A triangle in clip space whose right corner lies far beyond the view, so
// the clipper has to cut it.
void Draw_Clipped_Triangle(DirectX_8::Driver &driver, Cached_material &material) {
  using Pool = DirectX_8::Geometry_batcher::Pool;
  // Mode 1 covers just this triangle. It is set back to 0 even when no memory was given, because
  // the squares of the next frame are drawn without setting a mode.
  driver.batch_mode(1);
  uint8_t *const out = driver.Batcher()->Lock_Vertices(Pool::ONE_TEXTURE, material, 3, 1);
  if (out != nullptr) {
    // With w at 1 the view ends at x = 1, so the corner at 3.0 is outside while the other two, at
    // 0.6, are inside.
    const Screen_vertex corners[] = {{0.6f, -0.9f, 0.25f, 1.0f, WHITE, NO_FOG, 0.0f, 1.0f},
                                     {3.0f, -0.9f, 0.25f, 1.0f, WHITE, NO_FOG, 1.0f, 1.0f},
                                     {0.6f, -0.2f, 0.25f, 1.0f, WHITE, NO_FOG, 0.0f, 0.0f}};
    std::memcpy(out, corners, sizeof corners);
    // Clip space has y pointing up, so the order 0, 2, 1 runs clockwise on the screen, as the
    // squares do.
    const uint16_t triangle[] = {0, 2, 1};
    driver.Batcher()->Append_Indices(Pool::ONE_TEXTURE, triangle);
  }
  driver.batch_mode(0);
}

// Draws and presents one frame. If the frame cannot begin, nothing is drawn or presented, and the
// caller simply tries again with its next frame.
void Draw_Frame(DirectX_8::Driver &driver, const std::vector<Cached_material *> &materials) {
  if (!driver.begin_frame()) {
    return;
  }
  float left = SQUARE_GAP;
  for (Cached_material *material : materials) {
    if (material != nullptr) {
      Draw_Square(*driver.Batcher(), *material, left);
    }
    // The place moves on for a missing material too, so each square stays at the position of its
    // name.
    left += SQUARE_SIDE + SQUARE_GAP;
  }
  if (!materials.empty() && materials.front() != nullptr) {
    Draw_Clipped_Triangle(driver, *materials.front());
  }
  driver.end_frame();
  driver.present();
}

bool Write_Png(const DirectX_8::Driver &driver, const std::string &path) {
  Bitmap picture;
  return driver.Read_Back_Buffer(picture) && Png_File::Save(picture, path);
}

// The texture the material's first layer names, among its stages. A
// material drawn from the maps beside that texture instead (dot-3 bump
// mapping draws the normal and the diffuse map) holds no stage of it: its
// first stage's texture stands for it.
const DirectX_8::Texture *Base_Texture(const Rasteriser_material &material, const std::string &name) {
  const auto *states = dynamic_cast<const DirectX_8::Material *>(&material);
  if (states == nullptr) {
    return nullptr;
  }
  // The key gets the engine's normal form of a resource name before it is compared with the names
  // of cached textures.
  std::string key = name;
  Normalise_Resource_Name(key);
  const Cached_texture *first = nullptr;
  // The second block may be null, which the inner loop's condition handles. A match in either
  // block wins at once; the first texture met is only remembered in case there is none.
  for (const DirectX_8::Render_state_block *block : {&states->Block(), states->Second_Block()}) {
    for (uint32_t i = 0; block != nullptr && i < block->stageCount; ++i) {
      const Cached_texture *texture = block->stages[i].texture;
      if (texture != nullptr && texture->Name() == key) {
        return dynamic_cast<const DirectX_8::Texture *>(texture->Texture());
      }
      if (first == nullptr) {
        first = texture;
      }
    }
  }
  return first != nullptr ? dynamic_cast<const DirectX_8::Texture *>(first->Texture()) : nullptr;
}

// One line per name; false when a material or its texture is missing.
bool Print_Materials(Material_cache &cache, const std::vector<std::string> &names,
                     const std::vector<Cached_material *> &made) {
  bool complete = true;
  // Distinct materials in the order they first appear. When the first and third of three names
  // share a material, the lines read entry 1, 2 and 1.
  std::vector<const Cached_material *> entries;
  for (size_t i = 0; i < names.size(); ++i) {
    const Cached_material *material = made[i];
    if (material == nullptr) {
      std::printf("%s none\n", names[i].c_str());
      complete = false;
      continue;
    }
    auto found = std::find(entries.begin(), entries.end(), material);
    if (found == entries.end()) {
      entries.push_back(material);
      // Adding to the vector may move its storage, so the iterator is taken afresh.
      found = entries.end() - 1;
    }
    // All names were requested before the first line is printed, so the count does not depend on a
    // line's position.
    std::string line = names[i] + " " + DirectX_8::Renderers::Renderer_Name(*material->Material()) + " entry " +
                       std::to_string(found - entries.begin() + 1) + " count " +
                       std::to_string(material->Reference_Count());
    const DirectX_8::Texture *texture = Base_Texture(*material->Material(), names[i]);
    if (texture != nullptr && texture->Device_Texture() != nullptr) {
      const platform::Render_Texture &device = *texture->Device_Texture();
      line += " texture " + std::to_string(device.Width()) + "x" + std::to_string(device.Height()) + " " +
              std::to_string(device.Level_Count()) + " levels";
    } else {
      line += " no texture";
      complete = false;
    }
    // The flags are the same as in the Get_By_Base_Name call of Run_Material; with others, the
    // maps listed might not be those of the material made.
    const Material_description description = cache.Describe_Base_Name(names[i], false, false, true, true);
    for (const std::string *map : {&description.bump_map, &description.normal_map, &description.diffuse_map,
                                   &description.gloss_map, &description.bright_map}) {
      if (!map->empty()) {
        line += " " + *map;
      }
    }
    std::printf("%s\n", line.c_str());
  }
  return complete;
}

int Run_Material(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Material_Arguments parsed;
  if (!Take_Data_Option(arguments, data) || !Material_Parse_Arguments(data.rest, parsed)) {
    std::fprintf(stderr, "usage: qvtool %s\n", MATERIAL_USAGE);
    return 2;
  }
  if (!Mount_Data_Option(data, "material")) {
    return 1;
  }
  platform::Registry registry;
  Engine_options options(registry);
  const bool picture = !parsed.png.empty();
  // Each square takes 56 and one more gap closes the row: one name gives 64, three give 176.
  const auto width = static_cast<int32_t>(parsed.names.size()) * (SQUARE_SIDE + SQUARE_GAP) + SQUARE_GAP;
  // Declared after the options it is opened with, so it is destroyed before them.
  Tool_Display tool;
  if (!Open_Tool_Display(options, "material", "materials", picture,
                         static_cast<uint32_t>(std::max(width, PICTURE_HEIGHT)), PICTURE_HEIGHT, tool)) {
    return 1;
  }
  Material_cache &cache = tool.display->Materials();
  std::vector<Cached_material *> made;
  for (const std::string &name : parsed.names) {
    made.push_back(cache.Get_By_Base_Name(name, false, false, true, true, nullptr, 0, 0, 0, nullptr, 1));
  }
  bool good = Print_Materials(cache, parsed.names, made);
  if (picture) {
    // Without a loss this gives 1 + 3 = 4 frames. With --simulate-loss 5 there are 8: the loss
    // comes just before frame 5 is drawn, and three frames follow it.
    const uint32_t frames = std::max(parsed.lossFrame, 1u) + SETTLING_FRAMES;
    for (uint32_t frame = 1; frame <= frames; ++frame) {
      if (frame == parsed.lossFrame) {
        tool.driver->Device()->Simulate_Device_Loss(2);
      }
      Draw_Frame(*tool.driver, made);
    }
    // A device still lost or released at the end has no picture to read, so that counts as a
    // failure and no file is written.
    if (tool.driver->Is_Lost() || tool.driver->Is_Released() || !Write_Png(*tool.driver, parsed.png)) {
      std::fprintf(stderr, "qvtool material: \"%s\" could not be written\n", parsed.png.c_str());
      good = false;
    }
  }
  // One release for each request: a material asked for under two names is released twice.
  for (Cached_material *&material : made) {
    cache.Release(material);
  }
  return good ? 0 : 1;
}

const Qvtool_Command_Registration materialRegistration("material", MATERIAL_USAGE, Run_Material);

}  // namespace
