/*
 * Plays a camera path file at chosen times, or flies the game's camera over a map with keys held
 * down. Run_Camera parses the command line into Camera_Options, mounts the game data and takes one
 * of the two ways. Print_Path needs no window: it steps a path player with a clock set by hand.
 * Open_And_Fly sets up window, renderer and display, Fly_Over_Map loads the landscape and Fly
 * steps the camera in fixed frames. Both ways print their views through Print_View. The scene and
 * the display are installed for shared use and taken out again before the objects behind them go.
 */
#include "clientserver/Network_Packet.h"
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "platform/Gl_Render_System.h"
#include "platform/Registry.h"
#include "platform/Window.h"
#include "terrain/Client_Landscape.h"
#include "terrain/Landscape.h"
#include "terrain/Landscape_display.h"
#include "terrain/Server_Landscape.h"
#include "tools/qvtool/Demo_Arguments.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Platform_services.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera_clock.h"
#include "v/Structures/Camera_path.h"
#include "v/Structures/Camera_path_player.h"
#include "v/Structures/Cinematographer.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Scene_manager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char *CAMERA_USAGE =
    "camera [--data DIR] (--path FILE [--t MS,...] [--loop] | --map NAME [--from X,Y,Z] [--push RIGHT,FORWARD] "
    "[--wheel N] [--target X,Z] [--seconds S] [--png FILE])";
// The game camera's frame: 25 frames a second.
constexpr uint32_t CAMERA_FRAME_MS = 40;
// Clock time of the first frame; 0 would read as "no update yet" to the
// camera, and the second frame would count as the first again.
constexpr uint32_t FIRST_FRAME_TIME = 1000;
// The most --seconds accepts; at 40 ms a frame this is 15000 steps.
constexpr float LONGEST_FLIGHT_S = 600.0f;
// The network id a level gives its landscape.
constexpr int32_t CAMERA_LANDSCAPE_ID = 2;
// Without --from the camera starts above the middle of the map's southern
// quarter, looking north and down 33 degrees as a game opens.
constexpr float START_ABOVE_HIGHEST = 30.0f;
// In radians: -33 * pi / 180. Negative looks down.
constexpr float START_PITCH = -0.57595867f;
constexpr int32_t WINDOW_WIDTH = 800;
constexpr int32_t WINDOW_HEIGHT = 600;

// After Camera_Parse has succeeded, exactly one of path and map is set. Times and loop matter to a
// path, the remaining fields to a map; options for the way not taken are parsed but have no
// effect.
struct Camera_Options {
  std::string path;
  std::vector<uint32_t> times;
  bool loop = false;
  std::string map;
  bool hasFrom = false;
  Vec3<float> from{};
  // Both push directions are -1, 0 or 1, where 0 means neither key is held.
  int32_t right = 0;
  int32_t forward = 0;
  int32_t wheel = 0;
  bool hasTarget = false;
  float targetX = 0.0f;
  float targetZ = 0.0f;
  float seconds = 2.0f;
  std::string png;
};

// The whole text has to be one number: from_chars stops at the first character it cannot use, so
// "1.5x" fails because the end is not reached. It does accept "inf" and "nan", which isfinite then
// refuses. On failure out may already have been changed.
bool Camera_Parse_Float(const std::string_view text, float &out) {
  const char *const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, out);
  return !text.empty() && error == std::errc() && end == last && std::isfinite(out);
}

// Follows the same whole-text rule for integers. A number too large for the type is an error
// rather than wrapping round, and an unsigned type refuses "-5".
template <typename Integer>
bool Parse_Integer(const std::string_view text, Integer &out) {
  const char *const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, out);
  return !text.empty() && error == std::errc() && end == last;
}

// The parts are views into the text, so the text must outlive them. There is always at least one
// part: "" gives one empty part and "1," gives "1" and an empty one, which the number parsers then
// refuse.
std::vector<std::string_view> Split(const std::string &text) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  while (true) {
    // When no comma is left, find returns npos; min turns that into the text's size, which marks
    // the last part.
    const size_t comma = std::min(text.find(',', from), text.size());
    parts.push_back(std::string_view(text).substr(from, comma - from));
    if (comma == text.size()) {
      return parts;
    }
    from = comma + 1;
  }
}

// The number of parts must match exactly. On failure some of the output may already be filled, so
// callers use it only after true.
bool Camera_Parse_Floats(const std::string &text, float *out, const size_t count) {
  const std::vector<std::string_view> parts = Split(text);
  if (parts.size() != count) {
    return false;
  }
  for (size_t i = 0; i < count; ++i) {
    if (!Camera_Parse_Float(parts[i], out[i])) {
      return false;
    }
  }
  return true;
}

// Returns false in every case, so that a parser can report and fail in one statement.
bool Camera_Bad(const char *option, const std::string &value) {
  std::fprintf(stderr, "qvtool camera: bad %s \"%s\"\n", option, value.c_str());
  return false;
}

// The sign of each number: which of the two opposite keys is held.
bool Parse_Push(const std::string &text, Camera_Options &options) {
  float push[2];
  if (!Camera_Parse_Floats(text, push, 2)) {
    return false;
  }
  // "0.5,-3" gives right 1 and forward -1; the size of a number makes no difference.
  options.right = push[0] > 0.0f ? 1 : push[0] < 0.0f ? -1 : 0;
  options.forward = push[1] > 0.0f ? 1 : push[1] < 0.0f ? -1 : 0;
  return true;
}

bool Parse_Value(const std::string &name, const std::string &value, Camera_Options &options) {
  if (name == "--path") {
    options.path = value;
  } else if (name == "--map") {
    options.map = value;
  } else if (name == "--png") {
    options.png = value;
  } else if (name == "--t") {
    // Times from a repeated --t are added to the earlier ones, whereas a repeated option of
    // another kind replaces its value.
    for (const std::string_view part : Split(value)) {
      uint32_t time = 0;
      if (!Parse_Integer(part, time)) {
        return Camera_Bad("--t", value);
      }
      options.times.push_back(time);
    }
  } else if (name == "--from") {
    float from[3];
    if (!Camera_Parse_Floats(value, from, 3)) {
      return Camera_Bad("--from", value);
    }
    options.from = {from[0], from[1], from[2]};
    options.hasFrom = true;
  } else if (name == "--push") {
    if (!Parse_Push(value, options)) {
      return Camera_Bad("--push", value);
    }
  } else if (name == "--wheel") {
    if (!Parse_Integer(value, options.wheel)) {
      return Camera_Bad("--wheel", value);
    }
  } else if (name == "--target") {
    float target[2];
    if (!Camera_Parse_Floats(value, target, 2)) {
      return Camera_Bad("--target", value);
    }
    options.targetX = target[0];
    options.targetZ = target[1];
    options.hasTarget = true;
  } else if (name == "--seconds") {
    // Zero is allowed and gives a single frame.
    if (!Camera_Parse_Float(value, options.seconds) || options.seconds < 0.0f || options.seconds > LONGEST_FLIGHT_S) {
      return Camera_Bad("--seconds", value);
    }
  } else {
    std::fprintf(stderr, "qvtool camera: unknown argument \"%s\"\n", name.c_str());
    return false;
  }
  return true;
}

bool Camera_Parse(const std::vector<std::string> &arguments, Camera_Options &options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--loop") {
      options.loop = true;
      continue;
    }
    if (i + 1 == arguments.size()) {
      std::fprintf(stderr, "qvtool camera: %s needs a value\n", arguments[i].c_str());
      return false;
    }
    if (!Parse_Value(arguments[i], arguments[i + 1], options)) {
      return false;
    }
    // Steps over the value just used, so a value that begins with a dash, as in "--wheel -2", is
    // not read as an option.
    ++i;
  }
  // The two are equal when both are missing or both are given, and either case is refused.
  if (options.path.empty() == options.map.empty()) {
    std::fprintf(stderr, "qvtool camera: give either --path or --map\n");
    return false;
  }
  return true;
}

// Takes pitch before heading but prints heading first; both are floats, so a swapped pair would
// compile.
void Print_View(const char *label, const uint32_t ms, const Vec3<float> &at, const float pitch, const float heading) {
  std::printf("%s %u %.3f %.3f %.3f heading %.4f pitch %.4f\n", label, ms, static_cast<double>(at.x),
              static_cast<double>(at.y), static_cast<double>(at.z), static_cast<double>(heading),
              static_cast<double>(pitch));
}

// The clock of a path played by the tool: set to each asked time in turn.
class Tool_clock : public Camera_clock {
 public:
  uint32_t Current_Milliseconds() const override { return now; }
  // Print_Path sets this before each Frame_Step, so that the clock and the time passed to the step
  // agree.
  uint32_t now = 0;
};

// The path played by a path player from clock time 0, at each asked time
// in turn (the key times when none are asked).
int Print_Path(const Engine_options &engineOptions, const Camera_Options &options) {
  Camera_path path;
  bool ok = false;
  path.Read(Ansi_To_Wide(options.path), ok);
  if (!ok) {
    std::fprintf(stderr, "qvtool camera: %s\n", path.Error().c_str());
    return 1;
  }
  path.Set_Loop(options.loop);
  std::printf("path keys %u duration %u\n", path.Key_Count(), path.Duration());
  std::vector<uint32_t> times = options.times;
  if (times.empty()) {
    for (const Camera_path::Key &key : path.Keys()) {
      times.push_back(key.time);
    }
  }
  // A looping path moves its start forward as it wraps: times in order.
  std::sort(times.begin(), times.end());
  Tool_clock clock;
  Camera_path_player player(engineOptions, &clock);
  // Started at clock time 0, so an asked time is also the time since the path began.
  player.play(path, nullptr, 0);
  for (const uint32_t time : times) {
    clock.now = time;
    player.Frame_Step(time);
    float pitch = 0.0f;
    float heading = 0.0f;
    player.Get_Direction(pitch, heading);
    Print_View("at", time, player.Get_Position(), pitch, heading);
  }
  return 0;
}

// A bare map name is the demo's layout: "Maps\\NAME\\NAME.scn".
std::string Camera_Scenario_Path(const std::string &map) {
  // Any slash marks the text as a path of its own, which is used unchanged. Otherwise "Demo"
  // becomes Maps\Demo\Demo.scn.
  if (map.find('\\') != std::string::npos || map.find('/') != std::string::npos) {
    return map;
  }
  return "Maps\\" + map + "\\" + map + ".scn";
}

// Loads the map as a remote client would, from the creation state its
// server sends.
bool Camera_Load_Map(Client_Landscape &replica, const std::string &scenario) {
  Server_Landscape server(CAMERA_LANDSCAPE_ID, nullptr);
  Network_Packet packet(Network_Packet::MESSAGE_CAPACITY);
  // The qualified name calls the Server_Side_Object version itself, even if Server_Landscape
  // overrides it. The scenario name is added by hand after it, and the replica reads the packet in
  // that same order.
  server.Server_Side_Object::Write_Creation_State(packet);
  packet.Write_String(scenario);
  return replica.Read_Creation_State(packet) && replica.Ground() != nullptr;
}

// The input of one frame: the keys held all along, the wheel turned by N
// steps each frame.
void Hold_Keys(Cinematographer::Input &input, const Camera_Options &options) {
  // At most one key of each opposite pair is set. Fly calls this before every step, so the keys
  // count as held for the whole flight.
  input.right = options.right > 0 ? 1 : 0;
  input.left = options.right < 0 ? 1 : 0;
  input.forward = options.forward > 0 ? 1 : 0;
  input.back = options.forward < 0 ? 1 : 0;
  input.wheelSteps = options.wheel;
}

int Fly(Game_interface &facade, DirectX_8::Driver &driver, const Engine_options &engineOptions,
        const Camera_Options &options, const Landscape &landscape, Scene_manager &scene) {
  Cinematographer camera(engineOptions, &scene);
  // Declared after the camera and the scene it refers to, so it is destroyed before them. It is
  // not named again, but it stays alive until the frame below has been rendered.
  Game_view view(facade, scene, Screen_rect::Full_Screen(), camera, false);
  Vec3<float> from = options.from;
  if (!options.hasFrom) {
    const Landscape::Box &area = landscape.Play_Area();
    // For an area with x from 0 to 400 and z from 0 to 800 this gives x 200 and z 200. Starting
    // from the highest point of the map keeps the camera above the ground wherever that middle
    // lies.
    from = {(area.minX + area.maxX) / 2.0f, landscape.Highest() + START_ABOVE_HIGHEST,
            area.minZ + (area.maxZ - area.minZ) / 4.0f};
  }
  camera.Set_Position(from);
  camera.Set_Direction(START_PITCH, 0.0f);
  if (options.hasTarget) {
    camera.Set_Controller_Target(options.targetX, options.targetZ);
  }
  // A part of a frame is dropped, and the loop below includes both ends: 2 seconds give 2000 / 40
  // = 50, so 51 views are printed, for 0 to 2000 ms.
  const auto frames =
      static_cast<uint32_t>(std::floor(options.seconds * 1000.0f / static_cast<float>(CAMERA_FRAME_MS)));
  for (uint32_t frame = 0; frame <= frames; ++frame) {
    Hold_Keys(camera.Get_Input(), options);
    camera.Frame_Step(FIRST_FRAME_TIME + frame * CAMERA_FRAME_MS);
    // Printed times count from 0, while the camera's own clock runs from FIRST_FRAME_TIME.
    Print_View("camera", frame * CAMERA_FRAME_MS, camera.Position(), camera.Pitch(), camera.Heading());
  }
  if (options.png.empty()) {
    return 0;
  }
  // Drawn at the last frame's time, the camera does not move again.
  facade.Render_Frame(FIRST_FRAME_TIME + frames * CAMERA_FRAME_MS);
  if (!Write_Demo_Png(driver, options.png)) {
    std::fprintf(stderr, "qvtool camera: \"%s\" could not be written\n", options.png.c_str());
    return 1;
  }
  return 0;
}

int Fly_Over_Map(Game_interface &facade, DirectX_8::Driver &driver, const Engine_options &engineOptions,
                 const Camera_Options &options) {
  const std::string scenario = Camera_Scenario_Path(options.map);
  Scene_manager scene(engineOptions, 0);
  // Set before the replica is made and cleared after the inner block has destroyed it, so the
  // replica never outlives the scene it draws into.
  Client_Landscape::Set_Scene(&scene);
  // Stays 1 unless the map loads and Fly returns its own status.
  int status = 1;
  {
    Client_Landscape replica(CAMERA_LANDSCAPE_ID, nullptr);
    if (!Camera_Load_Map(replica, scenario)) {
      std::fprintf(stderr, "qvtool camera: the map \"%s\" could not be loaded\n", scenario.c_str());
    } else {
      replica.Ground()->Reveal_All();
      status = Fly(facade, driver, engineOptions, options, *replica.Ground(), scene);
    }
  }
  Client_Landscape::Set_Scene(nullptr);
  return status;
}

int Open_And_Fly(Engine_options &engineOptions, const Camera_Options &options) {
  // These have to be in place before Set_Display_Mode_From_Options, which takes the mode from the
  // options.
  engineOptions.fullscreen.Set(0);
  engineOptions.default_screen_width.Set(WINDOW_WIDTH);
  engineOptions.default_screen_height.Set(WINDOW_HEIGHT);
  engineOptions.clear_screen.Set(1);
  // Declared first, since the services and the render system below refer to it and must be gone
  // before it is.
  platform::Window window("Quellvane camera", WINDOW_WIDTH, WINDOW_HEIGHT, false);
  if (!window.Is_Valid()) {
    std::fprintf(stderr, "qvtool camera: no window: %s\n", window.Error().c_str());
    return 1;
  }
  Platform_services services(&window);
  Game_interface facade(engineOptions, services, std::make_unique<platform::Gl_Render_System>(window));
  // Null both when no mode could be set and when the driver is of another type. Fly needs this
  // very type to write the picture.
  auto *const driver =
      facade.Set_Display_Mode_From_Options() ? dynamic_cast<DirectX_8::Driver *>(facade.Driver()) : nullptr;
  if (driver == nullptr) {
    std::fprintf(stderr, "qvtool camera: no display mode could be set\n");
    return 1;
  }
  // Installed before the map is loaded and taken out before the facade shuts down, so that nothing
  // reaches a display that has gone.
  Landscape_display::Install(facade.Display());
  const int status = Fly_Over_Map(facade, *driver, engineOptions, options);
  Landscape_display::Install(nullptr);
  facade.Shutdown();
  return status;
}

// Plays a camera path file at given times, or flies the game's camera over
// a map with keys held. Exit status 0 when done, 1 when the file, the map or
// the display failed, 2 for a wrong command line.
int Run_Camera(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Camera_Options options;
  // Take_Data_Option comes first and leaves the other arguments in data.rest; Camera_Parse would
  // refuse --data as unknown.
  if (!Take_Data_Option(arguments, data) || !Camera_Parse(data.rest, options)) {
    std::fprintf(stderr, "usage: qvtool %s\n", CAMERA_USAGE);
    return 2;
  }
  if (!Mount_Data_Option(data, "camera")) {
    return 1;
  }
  int status = 1;
  {
    // The player's settings, never written back by a tool.
    Engine_options engineOptions(platform::Registry::Shared());
    // Exactly one of path and map is set by now, so an empty path means a flight over a map. The
    // enclosing block ends the options' life before the file manager is deleted.
    status = options.path.empty() ? Open_And_Fly(engineOptions, options) : Print_Path(engineOptions, options);
  }
  Delete_Game_File_Manager();
  return status;
}

const Qvtool_Command_Registration cameraRegistration("camera", CAMERA_USAGE, Run_Camera);

}  // namespace
