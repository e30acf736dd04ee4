#include "core/Game_file_manager.h"
#include "platform/Gl_Render_System.h"
#include "platform/Registry.h"
#include "platform/Window.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "frontend/Game_Set_Engine_Paths.h"
#include "tools/qvtool/Demo_Arguments.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "v/Particle_system/DirectX_8/Meshes.h"
#include "v/Particle_system/DirectX_8/Points.h"
#include "v/Particle_system/DirectX_8/Sprites.h"
#include "v/Particle_system/DirectX_8/Streaks.h"
#include "v/Particle_system/Generator.h"
#include "v/Particle_system/Manager.h"
#include "v/Particle_system/System_definition.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Platform_services.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Mesh_draw.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char *PARTICLES_USAGE =
    "particles [--data DIR] NAME [--seconds S] [--frame-ms MS] [--stop-at T] [--size WxH] [--png FILE]";
// Where the demo keeps its systems, as the program sets the engine's option.
constexpr const char *EXTENSION = ".PSystem";
// The longest run and the shortest frame a run may ask for: a minute of
// frames is more than any system needs to settle.
constexpr double MAX_SECONDS = 60.0;
constexpr uint32_t MAX_FRAME_MS = 1000;
// The generator stands at the origin; the camera looks at it from behind
// and above, so that what rises or spreads stays in view.
const Vec3<float> CAMERA_PLACE{0.0f, 3.0f, -12.0f};

struct Particles_Arguments {
  std::string name;
  double seconds = 5.0;
  uint32_t frameMs = 40;
  std::optional<double> stopAt;
  Demo_Arguments demo;
};

bool Parse_Seconds(const std::string &text, double &out) {
  const char *const end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && last == end && std::isfinite(out) && out >= 0.0 && out <= MAX_SECONDS;
}

bool Parse_Frame_Ms(const std::string &text, uint32_t &out) {
  const char *const end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, out);
  return error == std::errc() && last == end && out >= 1 && out <= MAX_FRAME_MS;
}

bool Particles_Parse_Arguments(const std::vector<std::string> &arguments, Particles_Arguments &out) {
  std::vector<std::string> demo;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &word = arguments[i];
    if (word.rfind("--", 0) != 0) {
      if (!out.name.empty()) {
        return false;
      }
      out.name = word;
      continue;
    }
    if (i + 1 == arguments.size()) {
      return false;
    }
    const std::string &value = arguments[++i];
    if (word == "--seconds") {
      if (!Parse_Seconds(value, out.seconds)) {
        return false;
      }
    } else if (word == "--frame-ms") {
      if (!Parse_Frame_Ms(value, out.frameMs)) {
        return false;
      }
    } else if (word == "--stop-at") {
      double stop = 0.0;
      if (!Parse_Seconds(value, stop)) {
        return false;
      }
      out.stopAt = stop;
    } else if (word == "--size" || word == "--png") {
      demo.push_back(word);
      demo.push_back(value);
    } else {
      return false;
    }
  }
  out.demo.width = 400;
  out.demo.height = 300;
  return !out.name.empty() && Parse_Demo_Arguments(demo, out.demo);
}

bool Ends_With_Extension(const std::string &name) {
  if (name.size() < std::char_traits<char>::length(EXTENSION)) {
    return false;
  }
  const std::string tail = name.substr(name.size() - std::char_traits<char>::length(EXTENSION));
  for (size_t i = 0; i < tail.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(tail[i])) != std::tolower(static_cast<unsigned char>(EXTENSION[i]))) {
      return false;
    }
  }
  return true;
}

// A data path as given, or a name in the particle folder, built as the
// attachment points build theirs.
std::string System_Path(const Engine_options &options, const std::string &name) {
  if (Ends_With_Extension(name)) {
    return name;
  }
  return options.particle_system_directory.Get() + "\\" + name + EXTENSION;
}

// The system file's word for the kind of its store.
const char *Store_Kind(const Particle_system::Particles &store) {
  namespace D = Particle_system::DirectX_8;
  if (dynamic_cast<const D::Sprites *>(&store) != nullptr) {
    return "Sprites";
  }
  if (dynamic_cast<const D::Meshes *>(&store) != nullptr) {
    return "Mesh";
  }
  if (dynamic_cast<const D::Streaks *>(&store) != nullptr) {
    return "Streaks";
  }
  return "Points";
}

// A camera that stays where it is put, looking along +z.
class Fixed_Camera : public Camera {
 public:
  Fixed_Camera(const Engine_options &options, const Vec3<float> &place) : Camera(options), place(place) {}

 protected:
  void update(uint32_t) override {
    matrix = Matrix3x4_template<float>::Identity;
    matrix.m[0][3] = place.x;
    matrix.m[1][3] = place.y;
    matrix.m[2][3] = place.z;
  }

 private:
  Vec3<float> place;
};

// Frames until the run's time is up or the window closes, the generator
// taken out of the scene after the stop time; prints each frame's time and
// the particles alive after it. True when the device ends usable.
bool Run_Frames(Game_interface &facade, platform::Window &window, DirectX_8::Driver &driver,
                const Particles_Arguments &arguments, Renderable &stand, Particle_system::Generator &generator) {
  const Particle_system::Manager &manager = facade.Particle_manager();
  const auto frames = static_cast<uint32_t>(std::llround(arguments.seconds * 1000.0 / arguments.frameMs));
  bool emitting = true;
  for (uint32_t frame = 1; frame <= frames; ++frame) {
    platform::Window_Message message;
    while (window.Poll_Message(message)) {
      if (message.code == platform::Window_Message_Code::Close) {
        return true;
      }
      facade.Handle_Window_Message(message);
    }
    const uint32_t time = frame * arguments.frameMs;
    const double seconds = time / 1000.0;
    if (emitting && arguments.stopAt.has_value() && seconds > *arguments.stopAt) {
      stand.remove_child(&generator);
      emitting = false;
    }
    facade.Render_Frame(time);
    std::printf("t %.3f particles %zu\n", seconds, manager.Particle_Count());
  }
  if (emitting) {
    stand.remove_child(&generator);
  }
  return !driver.Is_Lost() && !driver.Is_Released();
}

// One generator of the definition at the origin, seen by one full-screen view.
bool Run_System(Game_interface &facade, platform::Window &window, DirectX_8::Driver &driver,
                const Engine_options &options, const Particles_Arguments &arguments,
                const Particle_system::System_definition &definition) {
  Scene_manager world(options, 1);
  // A model-less stand carries the generator, as a model's attachment point would.
  Renderable stand;
  world.Add_Renderable(stand);
  Particle_system::Generator generator(definition);
  stand.add_child(&generator);
  Fixed_Camera camera(options, CAMERA_PLACE);
  bool usable = false;
  {
    Game_view view(facade, world, Screen_rect::Full_Screen(), camera, false);
    usable = Run_Frames(facade, window, driver, arguments, stand, generator);
  }
  world.Remove_Renderable(stand);
  facade.Particle_manager().Release_All();
  return usable;
}

int Run_Particles(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Particles_Arguments parsed;
  if (!Take_Data_Option(arguments, data) || !Particles_Parse_Arguments(data.rest, parsed)) {
    std::fprintf(stderr, "usage: qvtool %s\n", PARTICLES_USAGE);
    return 2;
  }
  if (!Mount_Data_Option(data, "particles")) {
    return 1;
  }
  int status = 1;
  {
    platform::Registry registry;
    Engine_options options(registry);
    Demo_Options(options, parsed.demo);
    Set_Game_Set_Engine_Paths(options);
    const std::string path = System_Path(options, parsed.name);
    platform::Window window("Quellvane particles", parsed.demo.width, parsed.demo.height, false);
    if (!window.Is_Valid()) {
      std::fprintf(stderr, "qvtool particles: no window: %s\n", window.Error().c_str());
    } else {
      Platform_services services(&window);
      Game_interface facade(options, services, std::make_unique<platform::Gl_Render_System>(window));
      auto *const driver = facade.Set_Display_Mode_From_Options() ? dynamic_cast<DirectX_8::Driver *>(facade.Driver())
                                                                   : nullptr;
      // "Mesh" systems load their meshes through the model caches the game
      // gives them.
      Engine_Game_Set_Services models(options.enable_high_quality_animations_v2.Get() != 0, 1);
      if (driver != nullptr) {
        models.Set_Material_Cache(&facade.Display()->Materials());
        models.Set_Game_Interface(&facade);
        Mesh_draw::Install();
      }
      Particle_system::System_definition *const definition =
          driver != nullptr ? facade.Particle_manager().Get_System(path) : nullptr;
      if (driver == nullptr) {
        std::fprintf(stderr, "qvtool particles: no display mode could be set\n");
      } else if (definition == nullptr) {
        std::fprintf(stderr, "qvtool particles: \"%s\" is missing or not a particle system: %s\n", path.c_str(),
                     facade.Particle_manager().Last_Error().c_str());
      } else {
        const Particle_system::Particles &store = definition->Store();
        std::printf("system \"%s\" store %s capacity %u max-age %g\n", path.c_str(), Store_Kind(store),
                    store.Capacity(), static_cast<double>(store.Maximum_Age()));
        const bool usable = Run_System(facade, window, *driver, options, parsed, *definition);
        definition->Release();
        if (!parsed.demo.png.empty() && (!usable || !Write_Demo_Png(*driver, parsed.demo.png))) {
          std::fprintf(stderr, "qvtool particles: \"%s\" could not be written\n", parsed.demo.png.c_str());
        } else {
          status = 0;
        }
      }
      // The systems hold meshes of the caches, which go first.
      facade.Particle_manager().Free_Systems();
    }
  }
  Delete_Game_File_Manager();
  return status;
}

const Qvtool_Command_Registration particlesRegistration("particles", PARTICLES_USAGE, Run_Particles);

}  // namespace
