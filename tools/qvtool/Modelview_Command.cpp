/*
 * Draws one model at one or more animation times as side-by-side panels in a single back buffer,
 * then prints how much of each panel the model covers and can save the picture as a PNG. The
 * command line is parsed and checked first, so a wrong one ends before any data is mounted or a
 * display opened. Run_Modelview then sets up the display, the caches and the mesh drawing, in that
 * order, and hands the loaded model to Draw_And_Report. The panels share one driver, one camera
 * and one Renderable, and only the viewport and the time change between them.
 */
#include "core/Game_file_manager.h"
#include "core/Text_Encoding.h"
#include "gameset/Game_Set.h"
#include "platform/Registry.h"
#include "frontend/Game_Set_Engine_Paths.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "tools/qvtool/Tool_Display.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Resource_name.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Cache_name.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Mesh_draw.h"
#include "v/Structures/Png_File.h"
#include "v/Structures/Render_context.h"
#include "v/Structures/Renderable.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char *MODELVIEW_USAGE = "modelview [--data DIR] PATH [--t T,...] [--size WxH] [--png FILE]";
// Beyond this a panel would not fit a drawing surface.
constexpr uint32_t MODELVIEW_LARGEST_SIDE = 4096;
// At the default panel width of 256 this many panels come to 16 * 256 = 4096, exactly the largest
// side.
constexpr uint32_t MOST_PANELS = 16;

struct Modelview_Options {
  std::string path;
  // One panel per entry, left to right in the order given. A successful Modelview_Parse leaves at
  // least one entry.
  std::vector<uint32_t> times;
  // The size of one panel, not of the whole picture: three times at 256x256 open a display of
  // 768x256.
  uint32_t width = 256;
  uint32_t height = 256;
  // Empty means that no file is written; the coverage lines are printed either way.
  std::string png;
};

// The whole text must be one decimal number. "12a" stops at the 'a' and fails although out already
// holds 12, so callers must not use out after false. Signs, spaces and values beyond 32 bits fail
// too.
bool Modelview_Parse_Number(const std::string_view text, uint32_t &out) {
  const char *const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, out);
  return !text.empty() && error == std::errc() && end == last;
}

bool Modelview_Parse_Times(const std::string &text, std::vector<uint32_t> &times) {
  size_t from = 0;
  // The test is <= so that an empty last item is still seen and refused. "0,500" takes 0, then
  // 500, and ends with from at 6; "0," comes round with from at 2, finds an empty item and fails.
  while (from <= text.size()) {
    const size_t comma = std::min(text.find(',', from), text.size());
    uint32_t time = 0;
    if (!Modelview_Parse_Number(std::string_view(text).substr(from, comma - from), time)) {
      return false;
    }
    times.push_back(time);
    from = comma + 1;
  }
  // Times are appended, so a repeated --t adds panels and the limit holds for the total.
  return times.size() <= MOST_PANELS;
}

bool Modelview_Parse_Size(const std::string &text, uint32_t &width, uint32_t &height) {
  // Splits at the first 'x': "640x480" gives 640 and 480, while "640x480x2" fails because "480x2"
  // is not a whole number.
  const size_t x = text.find('x');
  return x != std::string::npos && Modelview_Parse_Number(std::string_view(text).substr(0, x), width) &&
         Modelview_Parse_Number(std::string_view(text).substr(x + 1), height) && width > 0 && height > 0 &&
         width <= MODELVIEW_LARGEST_SIDE && height <= MODELVIEW_LARGEST_SIDE;
}

bool Modelview_Parse(const std::vector<std::string> &arguments, Modelview_Options &options) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (argument == "--t") {
      // hasValue is tested before ++i, so an option at the end of the line fails without reading
      // past the arguments.
      if (!hasValue || !Modelview_Parse_Times(arguments[++i], options.times)) {
        return false;
      }
    } else if (argument == "--size") {
      if (!hasValue || !Modelview_Parse_Size(arguments[++i], options.width, options.height)) {
        return false;
      }
    } else if (argument == "--png") {
      if (!hasValue || arguments[i + 1].empty()) {
        return false;
      }
      options.png = arguments[++i];
    } else if (options.path.empty() && !argument.empty()) {
      options.path = argument;
    } else {
      return false;
    }
  }
  if (options.times.empty()) {
    options.times.push_back(0);
  }
  // The panels lie in one row, so their joint width is limited as well: four panels of 1024 fit,
  // five need 5120 and are refused.
  return !options.path.empty() && options.width * options.times.size() <= MODELVIEW_LARGEST_SIDE;
}

// Models of the game set find their textures in its textures folder, as the
// game set loads them; any other model beside itself.
std::string Texture_Folder(std::string key) {
  // Both the key and the root are normalised, so that the prefix test compares like with like. The
  // key is a copy, so the caller's path stays as it was.
  Normalise_Resource_Name(key);
  std::string root = Game_Set::Get_Root_Folder();
  Normalise_Resource_Name(root);
  if (key.compare(0, root.size(), root) == 0) {
    return Game_Set::Get_Root_Folder() + "Textures\\";
  }
  return Folder_Of(key);
}

// The panel's part of the screen, in pixels.
Screen_rect Panel(const uint32_t index, const Modelview_Options &options) {
  Screen_rect rect;
  rect.flags = Screen_rect::DEFAULT_FLAGS | Screen_rect::X_IN_PIXELS | Screen_rect::Y_IN_PIXELS |
               Screen_rect::WIDTH_IN_PIXELS | Screen_rect::HEIGHT_IN_PIXELS;
  // With 256-pixel panels, index 2 starts at x = 512, the same left edge Print_Coverage uses.
  rect.x = static_cast<float>(index * options.width);
  rect.width = static_cast<float>(options.width);
  rect.height = static_cast<float>(options.height);
  rect.maxDepth = 1.0f;
  return rect;
}

// Until the scene's viewports exist the tool stands in for one: it places
// the driver's viewport, projects the camera and fills the pass record.
void Draw_Panel(DirectX_8::Driver &driver, Camera &camera, Renderable &model, const uint32_t index,
                const uint32_t time, const Modelview_Options &options) {
  driver.Set_Viewport_Rect(Panel(index, options));
  driver.Update_Camera_Projection();
  // The camera is fitted once, for the first panel and after its projection is set. Later panels
  // keep that view, so the model's movement and size can be compared between times.
  if (index == 0) {
    model.Fit_In_View(camera);
  }
  Render_context context;
  context.time = time;
  context.driver = &driver;
  context.camera = &camera;
  // These values are read back from the driver, so they must follow Set_Viewport_Rect; earlier
  // they would describe the previous panel.
  context.halfViewportWidth = 0.5f * static_cast<float>(driver.Viewport_Width());
  context.halfViewportHeight = 0.5f * static_cast<float>(driver.Viewport_Height());
  context.viewportLeft = static_cast<float>(driver.Viewport_Left());
  context.viewportTop = static_cast<float>(driver.Viewport_Top());
  model.render(context);
  driver.flush();
}

// One line per panel: how many of its pixels the model covers. The fitted
// model's sphere lies inside the view, so a panel's corner shows the
// background.
void Print_Coverage(const Bitmap &picture, const Modelview_Options &options) {
  for (uint32_t i = 0; i < options.times.size(); ++i) {
    const uint32_t left = i * options.width;
    // The mask drops alpha, so a pixel counts as covered only when its red, green or blue differs
    // from the corner's.
    const uint32_t background = picture.Get_Pixel(left, 0).argb & 0x00FFFFFFu;
    uint32_t covered = 0;
    for (uint32_t y = 0; y < options.height && y < picture.Get_Height(); ++y) {
      for (uint32_t x = left; x < left + options.width && x < picture.Get_Width(); ++x) {
        covered += (picture.Get_Pixel(x, y).argb & 0x00FFFFFFu) != background ? 1 : 0;
      }
    }
    std::printf("panel %u t %u: %u of %u pixels drawn\n", i + 1, options.times[i], covered,
                options.width * options.height);
  }
}

bool Draw(DirectX_8::Driver &driver, Animation_resource &resource, const Modelview_Options &options,
          const Engine_options &engineOptions) {
  Camera camera(engineOptions);
  // The driver is given the address of a local camera, so it is cleared below on both paths,
  // before the camera goes out of scope.
  driver.Set_Current_Camera(&camera);
  Renderable model;
  model.Set_Model(&resource, 0);
  const bool drawn = driver.begin_frame();
  if (drawn) {
    for (uint32_t i = 0; i < options.times.size(); ++i) {
      Draw_Panel(driver, camera, model, i, options.times[i], options);
    }
    driver.end_frame();
  }
  driver.Set_Current_Camera(nullptr);
  // A device lost while drawing counts as a failure, since the buffer cannot then be relied on to
  // hold the picture.
  return drawn && !driver.Is_Lost();
}

int Draw_And_Report(DirectX_8::Driver &driver, Animation_resource &resource, const Modelview_Options &options,
                    const Engine_options &engineOptions) {
  Bitmap picture;
  // The back buffer is read before present(), because Direct3D need not keep its contents
  // afterwards.
  if (!Draw(driver, resource, options, engineOptions) || !driver.Read_Back_Buffer(picture)) {
    std::fprintf(stderr, "qvtool modelview: the model could not be drawn\n");
    return 1;
  }
  Print_Coverage(picture, options);
  driver.present();
  if (!options.png.empty() && !Png_File::Save(picture, options.png)) {
    std::fprintf(stderr, "qvtool modelview: \"%s\" could not be written\n", options.png.c_str());
    return 1;
  }
  return 0;
}

// Draws the model at PATH (a game path) once per time, side by side, and
// writes the picture. Exit status 0 when it is drawn (and written), 1 when
// it is not, 2 for a wrong command line.
int Run_Modelview(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Modelview_Options options;
  if (!Take_Data_Option(arguments, data) || !Modelview_Parse(data.rest, options)) {
    std::fprintf(stderr, "usage: qvtool %s\n", MODELVIEW_USAGE);
    return 2;
  }
  if (!Mount_Data_Option(data, "modelview")) {
    return 1;
  }
  std::string path;
  Wide_To_Ansi(Utf8_To_Wide(options.path), path);
  // Stays 1 if the display does not open or the model does not load; only Draw_And_Report can turn
  // it into 0.
  int status = 1;
  {
    platform::Registry registry;
    Engine_options engineOptions(registry);
    Set_Game_Set_Engine_Paths(engineOptions);
    // The panels show the model on the background colour, not on what the
    // buffer held.
    engineOptions.clear_screen.Set(1);
    // Declared before the caches, so it is destroyed after them: the mesh cache holds a pointer to
    // the display's materials, and the animation cache is built on the mesh cache.
    Tool_Display tool;
    if (Open_Tool_Display(engineOptions, "modelview", "model", true,
                          options.width * static_cast<uint32_t>(options.times.size()), options.height, tool)) {
      Mesh_cache meshes;
      meshes.Set_Material_Cache(&tool.display->Materials());
      Animation_cache cache(meshes, engineOptions.enable_high_quality_animations_v2.Get() != 0);
      cache.Register_Start_Up_Tags();
      Mesh_draw::Install();
      Animation_resource *resource = cache.Load(path, Texture_Folder(path), 1);
      if (resource == nullptr) {
        std::fprintf(stderr, "qvtool modelview: %s", cache.Get_Error().c_str());
      } else {
        status = Draw_And_Report(*tool.driver, *resource, options, engineOptions);
      }
      // Also reached with a null resource, after a failed load.
      cache.Release(resource);
      // This pointer belongs to the class, not to an object, so it would otherwise outlive the
      // display and caches of this block.
      Renderable::meshDraw = nullptr;
    }
  }
  // Comes after the block closes, so the caches, display and options are gone before the file
  // manager is deleted.
  Delete_Game_File_Manager();
  return status;
}

// Constructed during static initialisation; nothing else here refers to Run_Modelview, so the
// command is reached through this object.
const Qvtool_Command_Registration modelviewRegistration("modelview", MODELVIEW_USAGE, Run_Modelview);

}  // namespace
