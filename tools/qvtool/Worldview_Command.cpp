/*
 * Draws a single frame of a map or of a played level, writes it as a PNG and prints what the frame
 * held. Run_Worldview parses the arguments into one Worldview_Options and mounts the data;
 * Open_And_Draw then sets up window and display and picks Draw_World for a map or Draw_Level for a
 * level. Both paths fill in the camera values the user left out in that same struct, so the
 * printed camera is the one used. Scene, display and mesh hooks are shared global state: they are
 * set before drawing and cleared afterwards, so the order of setup and teardown matters.
 */
#include "clientserver/Association_Line.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Manifestation.h"
#include "clientserver/Network_Packet.h"
#include "clientserver/Time_Manager.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "gameset/Game_Set.h"
#include "gameset/Manifestor_Blueprint.h"
#include "clientserver/Client_Spatial.h"
#include "objects/Schematic_Registry.h"
#include "players/Client_Player.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "platform/Gl_Render_System.h"
#include "platform/Registry.h"
#include "platform/Window.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "terrain/Landscape_display.h"
#include "terrain/Landscape_instance.h"
#include "terrain/Server_Landscape.h"
#include "terrain/Visibility_grid.h"
#include "frontend/Game_Set_Engine_Paths.h"
#include "tools/qvtool/Demo_Arguments.h"
#include "tools/qvtool/Level_Play.h"
#include "tools/qvtool/Placement_Previews.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "tools/qvtool/Tool_Camera.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Platform_services.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Rasteriser/DirectX_8/Sky.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Cinematographer.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Mesh_draw.h"
#include "v/Structures/Renderable_decal.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Scene_root.h"

#include <algorithm>
#include <limits>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Used twice: for the registration and for the message after a wrong command line.
constexpr const char *WORLDVIEW_USAGE =
    "worldview [--data DIR] (--map NAME [--fog [--viewer X,Z,R]...] | --level FILE [--player ID] [--ticks N] [--reveal] "
    "[--objects] [--schematics]) "
    "[--camera X,Y,Z] [--look X,Y,Z] [--size WxH] [--decal X,Z,W,D]... [--set OPTION=VALUE]... "
    "[--stamp BUILDING X,Z] [--wall X1,Z1 X2,Z2] --png FILE";
constexpr const char *DECAL_PICTURE = "Quellvane Game Set\\Schematics\\Red_Tile.tga";
// The network id a level gives its landscape.
constexpr int32_t WORLDVIEW_LANDSCAPE_ID = 2;
// Limit for each side given to --size; 8192 itself is accepted.
constexpr uint32_t WORLDVIEW_LARGEST_SIDE = 8192;
// The tool stands in for the game's time: one frame, far enough into the
// clock that the clouds have moved.
constexpr uint32_t FRAME_TIME = 1000;
// A level whose player names no start camera is watched from this far
// above and behind (south of) the middle of the player's own objects.
constexpr float WORLDVIEW_WATCH_HEIGHT = 45.0f;
constexpr float WORLDVIEW_WATCH_DISTANCE = 55.0f;
constexpr int32_t MOST_TICKS = 100000;

// The position is in world units but the radius counts tiles, so Apply_Sight converts only the
// position.
struct Viewer {
  float x;
  float z;
  int32_t radius;
};

struct Decal_Place {
  float x;
  float z;
  float width;
  float depth;
};

// The value stays text because its type is known only once Apply_Setting has found the engine
// option.
struct Option_Setting {
  std::string name;
  std::string value;
};

// Filled by Worldview_Parse, which lets through exactly one of map and level. The camera and look
// points are also written later: where hasCamera or hasLook is false, Default_Camera or
// Level_Camera supplies the point.
struct Worldview_Options {
  std::string map;
  std::string level;
  int32_t ticks = 0;
  bool reveal = false;
  bool objects = false;
  bool schematics = false;
  bool hasCamera = false;
  bool hasLook = false;
  Vec3<float> camera{};
  Vec3<float> look{};
  uint32_t width = 800;
  uint32_t height = 600;
  bool fog = false;
  std::vector<Viewer> viewers;
  // With --level: the player whose eyes and start camera the view takes;
  // 0 for the one a game without network plays.
  int32_t player = 0;
  std::vector<Decal_Place> decals;
  std::vector<Option_Setting> settings;
  // With --level: the local player's previews, at world points.
  Placement_Previews::Request previews;
  std::string png;
};

// The whole text has to be a number: "12abc" fails because parsing ends before the last character.
// The finite test is needed because std::from_chars also accepts "inf" and "nan".
bool Worldview_Parse_Float(const std::string_view text, float &out) {
  const char *const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, out);
  return !text.empty() && error == std::errc() && end == last && std::isfinite(out);
}

// For an unsigned type std::from_chars takes no minus sign, so "-1" fails, as does a number too
// large for 32 bits.
bool Parse_Unsigned(const std::string_view text, uint32_t &out) {
  const char *const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, out);
  return !text.empty() && error == std::errc() && end == last;
}

// Exactly count numbers separated by commas.
bool Worldview_Parse_Floats(const std::string &text, std::vector<float> &out, const size_t count) {
  out.clear();
  size_t from = 0;
  while (out.size() < count) {
    // Without a further comma, find returns npos, which the minimum turns into the end of the
    // text, so the last number is cut out like the others.
    const size_t comma = std::min(text.find(',', from), text.size());
    float value = 0.0f;
    if (!Worldview_Parse_Float(std::string_view(text).substr(from, comma - from), value)) {
      return false;
    }
    out.push_back(value);
    from = comma + 1;
    // After the last number from lies one past the end, where another substr would throw, so a
    // text with too few numbers has to leave the loop here.
    if (comma == text.size()) {
      break;
    }
  }
  // The second test rejects leftovers. For three numbers, "1,2,3" ends with from at 6, past its
  // size of 5; "1,2,3,4" also stops at 6, but its size is 7, so it fails. A trailing comma fails
  // the same way.
  return out.size() == count && from > text.size();
}

bool Worldview_Parse_Point(const std::string &text, Vec3<float> &out) {
  std::vector<float> values;
  if (!Worldview_Parse_Floats(text, values, 3)) {
    return false;
  }
  out = {values[0], values[1], values[2]};
  return true;
}

// Splits at the first lower-case x, as in "800x600"; a second x makes the height fail to parse.
// Width and height may already be overwritten when this returns false, so callers must not go on
// with them.
bool Worldview_Parse_Size(const std::string &text, uint32_t &width, uint32_t &height) {
  const size_t x = text.find('x');
  return x != std::string::npos && Parse_Unsigned(std::string_view(text).substr(0, x), width) &&
         Parse_Unsigned(std::string_view(text).substr(x + 1), height) && width > 0 && height > 0 &&
         width <= WORLDVIEW_LARGEST_SIDE && height <= WORLDVIEW_LARGEST_SIDE;
}

bool Parse_Viewer(const std::string &text, Viewer &out) {
  std::vector<float> values;
  // The radius is whole tiles.
  if (!Worldview_Parse_Floats(text, values, 3) || values[2] < 0.0f || values[2] > 1000.0f ||
      values[2] != std::floor(values[2])) {
    return false;
  }
  // The cast loses nothing, as the radius has been checked to be a whole number from 0 to 1000.
  out = {values[0], values[1], static_cast<int32_t>(values[2])};
  return true;
}

bool Parse_Decal(const std::string &text, Decal_Place &out) {
  std::vector<float> values;
  if (!Worldview_Parse_Floats(text, values, 4) || values[2] <= 0.0f || values[3] <= 0.0f) {
    return false;
  }
  out = {values[0], values[1], values[2], values[3]};
  return true;
}

// X,Z on the ground.
bool Parse_Ground_Point(const std::string &text, Vec3<float> &out) {
  std::vector<float> values;
  if (!Worldview_Parse_Floats(text, values, 2)) {
    return false;
  }
  // The second number is Z, not height: "10,20" becomes (10, 0, 20).
  out = {values[0], 0.0f, values[1]};
  return true;
}

bool Parse_Setting(const std::string &text, Option_Setting &out) {
  // Only the first equals sign splits, so "a=b=c" gives the name "a" and the value "b=c". An empty
  // name is refused here, an empty value later by Apply_Setting.
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0) {
    return false;
  }
  out = {text.substr(0, equals), text.substr(equals + 1)};
  return true;
}

// The value after an option; an error naming the option when it is bad.
bool Take_Value(const std::vector<std::string> &arguments, size_t &i, std::string &value) {
  if (i + 1 >= arguments.size()) {
    std::fprintf(stderr, "qvtool worldview: %s needs a value\n", arguments[i].c_str());
    return false;
  }
  // Moves the caller's index onto the value, so that the loop in Worldview_Parse goes on with the
  // argument after it.
  value = arguments[++i];
  return true;
}

// The result is false on purpose, so a parser can end with "parsed || Worldview_Bad(...)" and both
// report and fail in one expression.
bool Worldview_Bad(const char *option, const std::string &value) {
  std::fprintf(stderr, "qvtool worldview: bad %s \"%s\"\n", option, value.c_str());
  return false;
}

bool Parse_One(const std::vector<std::string> &arguments, size_t &i, Worldview_Options &options) {
  // Bound before Take_Value moves the index, so it still refers to the option and not to its
  // value.
  const std::string &name = arguments[i];
  if (name == "--fog") {
    options.fog = true;
    return true;
  }
  if (name == "--reveal") {
    options.reveal = true;
    return true;
  }
  if (name == "--objects") {
    options.objects = true;
    return true;
  }
  if (name == "--schematics") {
    options.schematics = true;
    return true;
  }
  // The plain switches have returned by now; whatever is left takes at least one value.
  std::string value;
  if (!Take_Value(arguments, i, value)) {
    return false;
  }
  if (name == "--map") {
    options.map = value;
    return !value.empty() || Worldview_Bad("--map", value);
  }
  if (name == "--level") {
    options.level = value;
    return !value.empty() || Worldview_Bad("--level", value);
  }
  if (name == "--player") {
    uint32_t id = 0;
    // Zero is refused because the options use it for "no player given", and the upper limit keeps
    // the cast to a signed id in range.
    if (!Parse_Unsigned(value, id) || id == 0 || id > static_cast<uint32_t>(std::numeric_limits<int32_t>::max())) {
      return Worldview_Bad("--player", value);
    }
    options.player = static_cast<int32_t>(id);
    return true;
  }
  if (name == "--ticks") {
    uint32_t ticks = 0;
    if (!Parse_Unsigned(value, ticks) || ticks > static_cast<uint32_t>(MOST_TICKS)) {
      return Worldview_Bad("--ticks", value);
    }
    options.ticks = static_cast<int32_t>(ticks);
    return true;
  }
  if (name == "--png") {
    options.png = value;
    return !value.empty() || Worldview_Bad("--png", value);
  }
  if (name == "--camera") {
    options.hasCamera = true;
    return Worldview_Parse_Point(value, options.camera) || Worldview_Bad("--camera", value);
  }
  if (name == "--look") {
    options.hasLook = true;
    return Worldview_Parse_Point(value, options.look) || Worldview_Bad("--look", value);
  }
  if (name == "--size") {
    return Worldview_Parse_Size(value, options.width, options.height) || Worldview_Bad("--size", value);
  }
  if (name == "--viewer") {
    Viewer viewer{};
    // The entry is added blank and then filled in place. A bad value leaves the blank one behind,
    // but parsing fails at that point and the options are not used.
    options.viewers.push_back(viewer);
    return Parse_Viewer(value, options.viewers.back()) || Worldview_Bad("--viewer", value);
  }
  if (name == "--decal") {
    Decal_Place decal{};
    options.decals.push_back(decal);
    return Parse_Decal(value, options.decals.back()) || Worldview_Bad("--decal", value);
  }
  if (name == "--set") {
    Option_Setting setting;
    options.settings.push_back(setting);
    return Parse_Setting(value, options.settings.back()) || Worldview_Bad("--set", value);
  }
  // Two values each: the first is taken above.
  if (name == "--stamp") {
    std::string at;
    if (!Take_Value(arguments, i, at)) {
      return false;
    }
    // The first value names the building and the second is its ground point; for --wall both
    // values are points.
    options.previews.stampBlueprint = value;
    return (!value.empty() && Parse_Ground_Point(at, options.previews.stampAt)) ||
           Worldview_Bad("--stamp", value + " " + at);
  }
  if (name == "--wall") {
    std::string to;
    if (!Take_Value(arguments, i, to)) {
      return false;
    }
    options.previews.wall = true;
    return (Parse_Ground_Point(value, options.previews.wallFrom) && Parse_Ground_Point(to, options.previews.wallTo)) ||
           Worldview_Bad("--wall", value + " " + to);
  }
  std::fprintf(stderr, "qvtool worldview: unknown argument \"%s\"\n", name.c_str());
  return false;
}

// The combinations are checked only after all arguments are read, so the options may come in any
// order.
bool Worldview_Parse(const std::vector<std::string> &arguments, Worldview_Options &options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (!Parse_One(arguments, i, options)) {
      return false;
    }
  }
  // Equal emptiness means that both were given or neither was.
  if (options.map.empty() == options.level.empty()) {
    std::fprintf(stderr, "qvtool worldview: give either --map or --level\n");
    return false;
  }
  if (options.png.empty()) {
    std::fprintf(stderr, "qvtool worldview: --png is missing\n");
    return false;
  }
  if (!options.level.empty() && options.fog) {
    std::fprintf(stderr, "qvtool worldview: --fog is for --map; a level shows its player's sight unless --reveal\n");
    return false;
  }
  // Judged by value rather than by presence, so an option left at its default, such as --ticks 0,
  // does not count as level-only.
  const bool levelOnly = options.reveal || options.objects || options.schematics || options.ticks > 0 || options.player != 0 ||
                         !options.previews.stampBlueprint.empty() || options.previews.wall;
  if (options.level.empty() && levelOnly) {
    std::fprintf(stderr, "qvtool worldview: --player, --ticks, --reveal, --objects, --schematics, --stamp and --wall need --level\n");
    return false;
  }
  if (!options.fog && !options.viewers.empty()) {
    std::fprintf(stderr, "qvtool worldview: --viewer needs --fog\n");
    return false;
  }
  return true;
}

// Sets an engine option of this run by name; false, naming it, for an
// unknown option or a value that is not a number.
bool Apply_Setting(Engine_options &options, const Option_Setting &setting) {
  for (Var_base *const option : options.Options()) {
    if (option->Name() != setting.name) {
      continue;
    }
    // The option's dynamic type decides how the text is read. An integer option takes "3" but not
    // "3.0", since parsing would stop at the point.
    if (auto *const integer = dynamic_cast<Var_int32 *>(option)) {
      int32_t value = 0;
      const char *const last = setting.value.data() + setting.value.size();
      const auto [end, error] = std::from_chars(setting.value.data(), last, value);
      if (setting.value.empty() || error != std::errc() || end != last) {
        return Worldview_Bad("--set", setting.name + "=" + setting.value);
      }
      integer->Set(value);
      return true;
    }
    if (auto *const real = dynamic_cast<Var_real *>(option)) {
      float value = 0.0f;
      if (!Worldview_Parse_Float(setting.value, value)) {
        return Worldview_Bad("--set", setting.name + "=" + setting.value);
      }
      real->Set(value);
      return true;
    }
    // The name matched, but the option is neither an integer nor a real, so it ends in the same
    // message as an unknown name.
    break;
  }
  std::fprintf(stderr, "qvtool worldview: no engine option \"%s\" takes a number\n", setting.name.c_str());
  return false;
}

// A bare map name is the demo's layout: "Maps\\NAME\\NAME.scn".
std::string Worldview_Scenario_Path(const std::string &map) {
  // A separator of either kind marks a path, which is used unchanged.
  if (map.find('\\') != std::string::npos || map.find('/') != std::string::npos) {
    return map;
  }
  return "Maps\\" + map + "\\" + map + ".scn";
}

// The whole map seen from above its southern edge, looking north at its middle.
void Default_Camera(const Landscape &landscape, Worldview_Options &options) {
  const Landscape::Box &area = landscape.Play_Area();
  // The longer side sets the distance, so a wide map and a deep one both move the camera far
  // enough back.
  const float side = std::max(area.maxX - area.minX, area.maxZ - area.minZ);
  const float middleX = (area.minX + area.maxX) / 2.0f;
  const float middleZ = (area.minZ + area.maxZ) / 2.0f;
  if (!options.hasLook) {
    options.look = {middleX, landscape.Lowest(), middleZ};
  }
  if (!options.hasCamera) {
    // For an area from (0, 0) to (200, 100) whose highest point is 10, side is 200 and the camera
    // stands at (100, 130, -40). The smaller Z is the southern edge, so the eye lies south of the
    // map.
    options.camera = {middleX, landscape.Highest() + 0.6f * side, area.minZ - 0.2f * side};
  }
}

// What --fog and --viewer say the player sees: everything, or the discs.
void Apply_Sight(Landscape &landscape, const Worldview_Options &options) {
  if (!options.fog) {
    landscape.Reveal_All();
    return;
  }
  Visibility_grid *const grid = landscape.Visibility();
  if (grid == nullptr) {
    return;
  }
  // Turns a world coordinate into a grid index: five units make a tile, and the index is shifted
  // by the landscape's edge plus one. With an edge of 8, world 12 gives 8 + 2 + 1 = 11. Rounding
  // down before the cast matters below zero: -3 gives tile -1, where the cast alone would give 0.
  const auto cell = [&](const float world) {
    return static_cast<int32_t>(landscape.Edge()) + static_cast<int32_t>(std::floor(world * 0.2f)) + 1;
  };
  for (const Viewer &viewer : options.viewers) {
    grid->Add_Viewer(cell(viewer.x), cell(viewer.z), viewer.radius);
  }
}

// The scene and what stands in it while the one frame is drawn.
struct World_View {
  // The view is built from the scene and the camera, so both have to be declared before it:
  // members are constructed in this order and destroyed in reverse.
  Scene_manager scene;
  Placed_Camera camera;
  Game_view view;
  World_View(Game_interface &facade, const Engine_options &options)
      : scene(options, 0), camera(options), view(facade, scene, Screen_rect::Full_Screen(), camera, false) {}
};

// Call it after Render_Frame, because the tile, bucket and detail figures come from the landscape
// instance's last frame. Without an instance they print as zero.
void Print_Frame(const Landscape &landscape, World_View &world, const std::string &skyFolder,
                 const Worldview_Options &options) {
  std::printf("landscape %u x %u tiles\n", landscape.Width(), landscape.Height());
  std::printf("camera %g %g %g look %g %g %g\n", static_cast<double>(options.camera.x),
              static_cast<double>(options.camera.y), static_cast<double>(options.camera.z),
              static_cast<double>(options.look.x), static_cast<double>(options.look.y),
              static_cast<double>(options.look.z));
  const Sky *const sky = world.scene.Root().sky;
  bool anyFace = false;
  for (uint32_t face = 0; sky != nullptr && face < Sky::FACE_COUNT; ++face) {
    // One face with a material is enough for the sky to count as present; its folder is printed
    // only then, and only if it has a name.
    anyFace = anyFace || sky->Face_Material(static_cast<Sky::Face>(face)) != nullptr;
  }
  std::printf("sky %s\n", anyFace && !skyFolder.empty() ? skyFolder.c_str() : "none");
  const Landscape_instance *const instance = landscape.Instance();
  const uint32_t tiles = instance != nullptr ? instance->Last_Frame().landTiles : 0;
  const uint32_t buckets = instance != nullptr ? instance->Last_Frame().landBuckets : 0;
  std::printf("tiles %u buckets %u\n", tiles, buckets);
  const float lod = instance != nullptr ? instance->Last_Frame().levelOfDetailFactor : 0.0f;
  std::printf("lod factor %g\n", static_cast<double>(lod));
}

// Loads the map as a remote client would, from the creation state its
// server sends, standing it in the view's scene.
bool Worldview_Load_Map(Client_Landscape &replica, const std::string &scenario) {
  Server_Landscape server(WORLDVIEW_LANDSCAPE_ID, nullptr);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  // The qualified name calls the base class's version even if a derived class overrides it. The
  // scenario path is then written by hand behind that state, where the replica reads it.
  server.Server_Side_Object::Write_Creation_State(packet);
  packet.Write_String(scenario);
  return replica.Read_Creation_State(packet) && replica.Ground() != nullptr;
}

int Draw_World(Game_interface &facade, DirectX_8::Driver &driver, const Engine_options &engineOptions,
               Worldview_Options &options) {
  const std::string scenario = Worldview_Scenario_Path(options.map);
  World_View world(facade, engineOptions);
  // Set before the replica is made, as loading the map stands the landscape in this scene.
  Client_Landscape::Set_Scene(&world.scene);
  int status = 1;
  {
    // The inner block ends the replica while the scene still exists and is still set; only then is
    // the scene pointer cleared.
    Client_Landscape replica(WORLDVIEW_LANDSCAPE_ID, nullptr);
    if (!Worldview_Load_Map(replica, scenario)) {
      std::fprintf(stderr, "qvtool worldview: the map \"%s\" could not be loaded\n", scenario.c_str());
    } else {
      Landscape &landscape = *replica.Ground();
      Default_Camera(landscape, options);
      world.camera.Set_Matrix(Look_At(options.camera, options.look));
      Apply_Sight(landscape, options);
      // All decals share one sprite, loaded only when a decal is asked for. If it fails to load, a
      // warning is printed and the frame is still drawn and written.
      Sprite *picture = options.decals.empty() ? nullptr : facade.Load_Sprite_Default(DECAL_PICTURE);
      if (!options.decals.empty() && picture == nullptr) {
        std::fprintf(stderr, "qvtool worldview: warning: \"%s\" did not load; decals are not drawn\n",
                     DECAL_PICTURE);
      }
      std::vector<std::unique_ptr<Renderable_decal>> decals;
      for (const Decal_Place &place : options.decals) {
        auto &decal = decals.emplace_back(std::make_unique<Renderable_decal>(world.scene));
        decal->x = place.x;
        decal->z = place.z;
        decal->width = place.width;
        decal->depth = place.depth;
        decal->Set_Sprite(picture);
      }
      facade.Render_Frame(FRAME_TIME);
      Print_Frame(landscape, world, replica.Sky_Folder(), options);
      if (!Write_Demo_Png(driver, options.png)) {
        std::fprintf(stderr, "qvtool worldview: \"%s\" could not be written\n", options.png.c_str());
      } else {
        // The only place where the status becomes 0, so each earlier failure leaves it at 1.
        status = 0;
      }
      // The decals point at the shared sprite, so they have to go before it is freed.
      decals.clear();
      facade.Free_Sprite(picture);
    }
  }
  Client_Landscape::Set_Scene(nullptr);
  return status;
}


// The player's start camera as the game opens it, held inside the play
// area as the game's camera holds itself; without one, above and south of
// the middle of the player's own objects; without those, the whole map.
void Level_Camera(const Landscape &landscape, const Client &client, const Client_Player *player,
                  Worldview_Options &options) {
  // With both points given there is nothing left to work out; otherwise each branch below fills in
  // only the missing one.
  if (options.hasCamera && options.hasLook) {
    return;
  }
  // A start position of exactly zero counts as none, and the view falls back to the player's
  // objects.
  if (player != nullptr && player->Camera_Start_Position() != Vec3<float>::Zero) {
    Vec3<float> eye = player->Camera_Start_Position();
    float box[4];
    if (landscape.Play_Bounds(box)) {
      // The box is read as lowest X, lowest Z, highest X, highest Z. The eye is kept a margin
      // inside each edge; its height is left alone.
      eye.x = std::clamp(eye.x, box[0] + Cinematographer::EDGE_MARGIN, box[2] - Cinematographer::EDGE_MARGIN);
      eye.z = std::clamp(eye.z, box[1] + Cinematographer::EDGE_MARGIN, box[3] - Cinematographer::EDGE_MARGIN);
    }
    const float pitch = player->Camera_Start_Direction()[0];
    const float facing = player->Camera_Start_Direction()[1];
    if (!options.hasCamera) {
      options.camera = eye;
    }
    // Starts from the camera in use, so a given --camera keeps the player's start direction. The
    // look point lies one unit away: pitch 0 and facing 0 look along +Z, north, and a negative
    // pitch looks down.
    if (!options.hasLook) {
      // The game camera's forward axis, so the tool sees what the game opens on.
      options.look = {options.camera.x - std::sin(facing) * std::cos(pitch), options.camera.y + std::sin(pitch),
                      options.camera.z + std::cos(facing) * std::cos(pitch)};
    }
    return;
  }
  Vec3<float> sum{};
  int32_t count = 0;
  for (Client_Side_Object *object = client.First_Object(); object != nullptr;
       object = client.Next_Object(object->Network_Id())) {
    // Objects that have no position, or that another player controls, do not count towards the
    // middle.
    const auto *const spatial = dynamic_cast<const Client_Spatial *>(object);
    if (spatial != nullptr && player != nullptr && object->Controller() == player) {
      const Vec3<float> at = spatial->Position();
      sum = {sum.x + at.x, sum.y + at.y, sum.z + at.z};
      ++count;
    }
  }
  // Also reached when there is no player at all, and it keeps the averages below from dividing by
  // zero.
  if (count == 0) {
    Default_Camera(landscape, options);
    return;
  }
  const Vec3<float> middle = {sum.x / static_cast<float>(count), sum.y / static_cast<float>(count),
                              sum.z / static_cast<float>(count)};
  if (!options.hasLook) {
    options.look = middle;
  }
  if (!options.hasCamera) {
    // With the middle at (100, 5, 100) the camera stands at (100, 50, 45), looking north and down
    // at it unless --look says otherwise.
    options.camera = {middle.x, middle.y + WORLDVIEW_WATCH_HEIGHT, middle.z - WORLDVIEW_WATCH_DISTANCE};
  }
}

std::string Lower(std::string text) {
  // The character goes in as unsigned because std::tolower is undefined for negative values other
  // than EOF, which a plain char may hold.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](const unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Whether the last frame drew the replica, and if not, why not.
const char *Replica_State(Renderable &model, const Landscape &landscape, Camera &camera, const uint32_t now) {
  // The first reason that applies wins: a replica that is both in fog and outside the picture is
  // reported as hidden.
  if ((model.Flags() & Renderable::VISIBLE) == 0) {
    return "invisible";
  }
  if (model.Hidden_By_Fog_Now(&landscape)) {
    return "hidden";
  }
  Vec2<float> place;
  if (!model.Screen_Position(now, camera, &landscape, Vec3<float>::Zero, place)) {
    return "offscreen";
  }
  return "drawn";
}

void Print_Replicas(const Client &client, const Landscape &landscape, Camera &camera, const uint32_t now) {
  for (Client_Side_Object *object = client.First_Object(); object != nullptr;
       object = client.Next_Object(object->Network_Id())) {
    const auto *const spatial = dynamic_cast<const Client_Spatial *>(object);
    const auto *const made = dynamic_cast<const Client_Manifestation *>(object);
    // Only objects that have a position and a blueprint get a line; others in the client's list
    // are passed over.
    if (spatial == nullptr || made == nullptr || made->Blueprint() == nullptr) {
      continue;
    }
    auto *const model = dynamic_cast<Renderable *>(object);
    const Vec3<float> at = spatial->Position();
    std::printf("replica %d %s \"%s\" %g %g %s\n", object->Network_Id(),
                Lower(made->Blueprint()->Get_Type_Name()).c_str(), made->Blueprint_Name().c_str(),
                static_cast<double>(at.x), static_cast<double>(at.z),
                model != nullptr ? Replica_State(*model, landscape, camera, now) : "invisible");
  }
}

// The player's strategic overlay, which only the developer view shows, and
// the associations the server told each object of, a line to each member.
void Show_Overlay(const Client &client, Client_Player &player) {
  // This flag is static and outlasts the call; Draw_Client_Scene turns it off again after the
  // frame.
  Client_Player::Set_Developer_View(true);
  player.Set_Show_Schematic(true);
  player.Refresh_Schematics();
  std::printf("schematics groups %zu objects %zu\n", player.Schematics().Group_Schematic_Count(),
              player.Schematics().Object_Schematic_Count());
  std::vector<Association_Line> lines;
  for (Client_Side_Object *object = client.First_Object(); object != nullptr;
       object = client.Next_Object(object->Network_Id())) {
    // Every object is handed the same vector, so the total can be printed ahead of the single
    // lines.
    object->Draw_Associations(lines);
  }
  std::printf("associations %zu\n", lines.size());
  for (const Association_Line &line : lines) {
    std::printf("association \"%s\" %g %g to %g %g\n", line.label.c_str(), static_cast<double>(line.from.x),
                static_cast<double>(line.from.z), static_cast<double>(line.to.x), static_cast<double>(line.to.z));
  }
}

// One frame of the client's scene, as the game stands after the ticks.
int Draw_Client_Scene(Client &client, Game_interface &facade, DirectX_8::Driver &driver, World_View &world,
                      Worldview_Options &options) {
  // Runs from inside Play_Level through its callback, while the client and its replicas still
  // exist.
  Client_Landscape *const replica = Client_Landscape::Current();
  if (replica == nullptr || replica->Ground() == nullptr) {
    std::fprintf(stderr, "qvtool worldview: the level \"%s\" shows no landscape\n", options.level.c_str());
    return 1;
  }
  Landscape &landscape = *replica->Ground();
  // The cast gives null for an unknown id and also for an object that is not a player. That is an
  // error only when --player asked for it; without a local player the frame is still drawn, from a
  // fallback camera.
  auto *const player = dynamic_cast<Client_Player *>(options.player != 0 ? client.Find_Object(options.player)
                                                                         : client.Local_Player());
  if (options.player != 0 && player == nullptr) {
    std::fprintf(stderr, "qvtool worldview: the level \"%s\" has no player %d\n", options.level.c_str(), options.player);
    return 1;
  }
  // The scene belongs to the caller and outlasts this call, so each later return first sets this
  // pointer back to null.
  world.scene.Root().viewer = player;
  Level_Camera(landscape, client, player, options);
  world.camera.Set_Matrix(Look_At(options.camera, options.look));
  if (options.reveal) {
    landscape.Reveal_All();
  }
  // A local that lives until the function returns, and so through the rendering of the frame that
  // shows the previews.
  Placement_Previews previews;
  if (!previews.Show(player, options.previews)) {
    world.scene.Root().viewer = nullptr;
    return 1;
  }
  if (options.schematics && player != nullptr) {
    Show_Overlay(client, *player);
  }
  // Read once and used for both the frame and the replica report, so the printed states belong to
  // the moment that was drawn.
  const uint32_t now = Time_Manager::Client_Clock().Current_Milliseconds();
  facade.Render_Frame(now);
  Print_Frame(landscape, world, replica->Sky_Folder(), options);
  if (options.objects) {
    Print_Replicas(client, landscape, world.camera, now);
  }
  Client_Player::Set_Developer_View(false);
  world.scene.Root().viewer = nullptr;
  if (!Write_Demo_Png(driver, options.png)) {
    std::fprintf(stderr, "qvtool worldview: \"%s\" could not be written\n", options.png.c_str());
    return 1;
  }
  return 0;
}

// Plays the level on a server with the client in this process, the
// client's replicas standing in the view's scene with their models.
int Draw_Level(Game_interface &facade, DirectX_8::Driver &driver, const Engine_options &engineOptions,
               Worldview_Options &options) {
  World_View world(facade, engineOptions);
  Client_Landscape::Set_Scene(&world.scene);
  // The drawing hook and the model services are in place before the level is played, because
  // replicas get their models while it runs.
  Mesh_draw::Install();
  Engine_Game_Set_Services models(engineOptions.enable_high_quality_animations_v2.Get() != 0, 1);
  models.Install();
  models.Set_Material_Cache(&facade.Display()->Materials());
  models.Set_Game_Interface(&facade);
  int status = 1;
  {
    Level_Play_Options play;
    play.file = options.level;
    play.ticks = options.ticks;
    play.printPlays = false;
    // Captures by reference, which holds because the callback is used by Play_Level within this
    // function, while all the captured objects are alive.
    play.whenPlayed = [&](Client &client) { return Draw_Client_Scene(client, facade, driver, world, options); };
    status = Play_Level(play);
  }
  // The game set's models go back to the cache before it goes.
  Game_Set::Unload();
  // Cleared only after the game set is unloaded, and before the world declared at the top of the
  // function is destroyed.
  Renderable::meshDraw = nullptr;
  Client_Landscape::Set_Scene(nullptr);
  return status;
}

int Open_And_Draw(Engine_options &engineOptions, Worldview_Options &options) {
  // These come before the --set values, so a --set of the same option wins.
  engineOptions.fullscreen.Set(0);
  engineOptions.default_screen_width.Set(static_cast<int32_t>(options.width));
  engineOptions.default_screen_height.Set(static_cast<int32_t>(options.height));
  engineOptions.clear_screen.Set(1);
  for (const Option_Setting &setting : options.settings) {
    if (!Apply_Setting(engineOptions, setting)) {
      // The same status as a wrong command line, returned before any window is opened.
      return 2;
    }
  }
  platform::Window window("Quellvane world view", static_cast<int32_t>(options.width),
                          static_cast<int32_t>(options.height), false);
  if (!window.Is_Valid()) {
    std::fprintf(stderr, "qvtool worldview: no window: %s\n", window.Error().c_str());
    return 1;
  }
  // Window, services and facade each use the one before, so this order also makes them go in the
  // right order at the end of the function.
  Platform_services services(&window);
  Game_interface facade(engineOptions, services, std::make_unique<platform::Gl_Render_System>(window));
  // Null in two cases: the display mode could not be set, or the driver is of another type.
  auto *const driver =
      facade.Set_Display_Mode_From_Options() ? dynamic_cast<DirectX_8::Driver *>(facade.Driver()) : nullptr;
  if (driver == nullptr) {
    std::fprintf(stderr, "qvtool worldview: no display mode could be set\n");
    return 1;
  }
  Landscape_display::Install(facade.Display());
  const int status = options.level.empty() ? Draw_World(facade, *driver, engineOptions, options)
                                           : Draw_Level(facade, *driver, engineOptions, options);
  // Taken out before the shutdown, so the landscape code does not keep a pointer to a display that
  // is going away.
  Landscape_display::Install(nullptr);
  facade.Shutdown();
  return status;
}

// Draws one frame of a map as a client sees it. Exit status 0 when the
// picture was written, 1 when the map or the display failed, 2 for a
// wrong command line.
int Run_Worldview(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Worldview_Options options;
  // The data option is taken out first; Worldview_Parse sees only what is left and would reject
  // --data as unknown.
  if (!Take_Data_Option(arguments, data) || !Worldview_Parse(data.rest, options)) {
    std::fprintf(stderr, "usage: qvtool %s\n", WORLDVIEW_USAGE);
    return 2;
  }
  if (!Mount_Data_Option(data, "worldview")) {
    return 1;
  }
  int status = 1;
  {
    // The player's settings, never written back by a tool.
    Engine_options engineOptions(platform::Registry::Shared());
    Set_Game_Set_Engine_Paths(engineOptions);
    status = Open_And_Draw(engineOptions, options);
  }
  // Stands after the block so that the window, the display and the engine options are gone before
  // the file manager is deleted.
  Delete_Game_File_Manager();
  return status;
}

// Constructed during static initialisation, which registers the command without a call from
// elsewhere.
const Qvtool_Command_Registration worldviewRegistration("worldview", WORLDVIEW_USAGE, Run_Worldview);

}  // namespace
