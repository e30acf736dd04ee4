#include "core/Game_file_manager.h"
#include "frontend/Engine_Game_Set_Services.h"
#include "objects/Indicator.h"
#include "objects/Schematic.h"
#include "platform/Gl_Render_System.h"
#include "platform/Registry.h"
#include "platform/Window.h"
#include "terrain/Client_Landscape.h"
#include "v/Particle_system/Manager.h"
#include "frontend/Game_Set_Engine_Paths.h"
#include "tools/qvtool/Demo_Arguments.h"
#include "tools/qvtool/Qvtool_Command.h"
#include "tools/qvtool/Qvtool_Data_Option.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Platform_services.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Font_System/Font_manager.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Flag_effect.h"
#include "v/Structures/Draw_context.h"
#include "v/Structures/Game_view.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Mesh_draw.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Sphere_map_dynamic_texture.h"
#include "v/Structures/Flag_effect_spherical_map.h"
#include "v/Structures/Sprite_manager.h"
#include "v/Structures/Viewport.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A frame of the demo's clock: 25 frames a second, drawn or not.
constexpr uint32_t SCENEDEMO_FRAME_MILLISECONDS = 40;
// The menu flag's cloth: vertices across and down.
constexpr uint32_t FLAG_SIDE = 50;
constexpr const char *FLAG_TEXTURE = "Interface\\FrontEnd\\front_end_flag.tga";
// A beam carrying a marker on each kind of attachment point; one point
// hides for the middle half of every sway.
constexpr const char *CARRIER = "Scene Demo\\Carrier\\Sway.Anim3";
// The same beam smoking from its middle and trailing from its tip, shown
// unless --plain.
constexpr const char *SMOKING_CARRIER = "Scene Demo\\Smoking_Carrier\\Sway.Anim3";
// Where the beams' "PS_" points find their particle systems.
constexpr uint32_t SWAY_MILLISECONDS = 2000;
constexpr const char *TEXTURES = "Quellvane Game Set\\Textures\\";
constexpr const char *CURSOR_SPRITE = "Interface\\InGame\\Bullet Point.tga";
constexpr const char *COIN_SPRITE = "Interface\\InGame\\Info Panel\\coin.tga";
constexpr const char *BITMAP_FONT = "Fonts\\Drop_Shadow_White\\Drop_Shadow_White.font";
constexpr const char *TRUETYPE_FONT = "Fonts\\Proportional\\20\\Proportional - 20.TTF";
constexpr const char *SCENEDEMO_USAGE =
    "scenedemo [--data DIR] [--size WxH] [--frames N] [--png FILE] [--simulate-loss K] [--plain]";
// The overlay shown unless --plain: a marker with an indicator floating
// over it, a ring round it, a sphere beside it and an arrow from the
// sphere to the marker; and the beams smoke and trail.
constexpr const char *MARKER = "Scene Demo\\Marker\\Default.Mesh3";
constexpr const char *INDICATOR_TAG = "Formation Banner";
constexpr const char *INDICATOR_MODEL = "Quellvane Game Set\\Indicators\\Banner.Anim3";
constexpr Vec3<float> MARKER_PLACE = {6.0f, -7.0f, 30.0f};
constexpr Vec3<float> SPHERE_PLACE = {-6.0f, -10.0f, 34.0f};
// An indicator stands two units above the marker's place for each one
// stacked there, itself included.
constexpr float INDICATOR_LIFT = 2.0f;

// The inset view in the top right quarter of the screen.
Screen_rect Inset_Rect() {
  Screen_rect rect;
  rect.x = 0.62f;
  rect.y = 0.05f;
  rect.width = 0.33f;
  rect.height = 0.3f;
  rect.maxDepth = 1.0f;
  return rect;
}

// What the views' 2D drawing uses; the fonts and the sprites may be missing.
struct Demo_Drawing {
  Flag_effect &flag;
  Font_reference *bitmapFont = nullptr;
  Font_reference *trueTypeFont = nullptr;
  // The flag's highlight sphere map shown as it is.
  Sprite *highlight = nullptr;
  Sprite *coin = nullptr;
};

// The cursor stays where the demo puts it, so that the cursor sprite shows
// in the same place in every picture, whatever the mouse does.
class Demo_Cursor_Services : public Platform_services {
 public:
  using Platform_services::Platform_services;

  bool Cursor_Position(int32_t &x, int32_t &y) override {
    int32_t width = 0;
    int32_t height = 0;
    Client_Size(width, height);
    x = width * 11 / 20;
    y = height * 3 / 4;
    return true;
  }
};

// The clipper places the cloth by the viewport it draws in, so the batch is
// drawn while the view's viewport is set.
void Draw_Flag(Draw_context &context, void *argument) {
  Rasteriser_driver *const driver = context.Driver();
  if (driver == nullptr) {
    return;
  }
  static_cast<Demo_Drawing *>(argument)->flag.Render(context.Frame_Value());
  driver->flush();
}

// The interface over both views: a frame round the inset, a shaded panel
// with text in both kinds of font, a circle, lines and the highlight map.
void Draw_Overlay(Draw_context &context, void *argument) {
  const Demo_Drawing &drawing = *static_cast<Demo_Drawing *>(argument);
  const float w = static_cast<float>(context.Pixel_Width());
  const float h = static_cast<float>(context.Pixel_Height());
  context.Frame_Rect(0.62f * w - 2.0f, 0.05f * h - 2.0f, 0.33f * w + 4.0f, 0.3f * h + 4.0f, Colour(0xFFFFD040u));
  context.Fill_Rect(0.05f * w, 0.05f * h, 0.45f * w, 0.3f * h, Colour(0xFF203060u), Colour(0xFF406090u),
                    Colour(0xFF102040u), Colour(0xFF304070u));
  context.Frame_Rect(0.05f * w, 0.05f * h, 0.4f * w, 0.25f * h, Colour(0xFFFFFFFFu));
  if (drawing.bitmapFont != nullptr) {
    context.Set_Font(drawing.bitmapFont);
    context.Set_Text_Colour(Colour(0xFFFFFFFFu));
    context.Print_Plain_Text(static_cast<int32_t>(0.07f * w), static_cast<int32_t>(0.08f * h), L"Quellvane");
  }
  if (drawing.trueTypeFont != nullptr) {
    context.Set_Font(drawing.trueTypeFont);
    context.Set_Text_Colour(Colour(0xFFFFE080u));
    context.Print_Plain_Text(static_cast<int32_t>(0.07f * w), static_cast<int32_t>(0.16f * h),
                             L"Two views of one scene\nand an overlay");
  }
  context.Draw_Circle(0.8f * w, 0.75f * h, 0.1f * h, Colour(0xFF40FF80u));
  for (int i = 0; i < 5; ++i) {
    context.Draw_Line(0.6f * w, 0.9f * h, 0.08f * w * static_cast<float>(i - 2), -0.2f * h, Colour(0xFFFF8040u));
  }
  context.Draw_Sprite(0.05f * w, 0.77f * h, drawing.highlight, nullptr);
  for (int i = 0; i < 3; ++i) {
    context.Draw_Sprite(0.07f * w + 30.0f * static_cast<float>(i), 0.24f * h, drawing.coin, nullptr);
  }
}

// A carrier tilted, turned and squashed, so that each kind of point keeps
// a different part of the beam's transform: full, place only, place and
// rotation, upright. offset starts its sway that far in.
void Place_Carrier(Renderable &carrier, Animation_resource *model, const Vec3<float> &position,
                   const int32_t offset) {
  carrier.Set_Model(model, 0);
  Replicated_animation_state timing;
  timing.offset = offset;
  carrier.Restore_Animation_State(timing);
  carrier.set_position(position, 0);
  const float direction[2] = {0.35f, 0.5f};
  carrier.set_direction(direction);
  carrier.Set_Scale({1.0f, 0.6f, 1.0f});
}

// What the overlay shows over the world; everything in the client's scene
// while it lives. A part whose model does not load is left out, with a
// warning naming it.
class Demo_Overlay {
 public:
  explicit Demo_Overlay(Game_Set_Services &models) : models(models) {
    marker = std::make_unique<Schematic>(MARKER, MARKER_PLACE);
    Warn_Unless_Shown(*marker, MARKER);
    indicatorModel = models.Load_Animation(INDICATOR_MODEL, TEXTURES);
    if (indicatorModel == nullptr) {
      std::fprintf(stderr, "qvtool scenedemo: warning: \"%s\" did not load; the indicator is left out\n",
                   INDICATOR_MODEL);
    } else {
      const float level[2] = {0.0f, 0.0f};
      indicator = std::make_unique<Indicator>(
          nullptr, indicatorModel, Vec3<float>{MARKER_PLACE.x, MARKER_PLACE.y + INDICATOR_LIFT, MARKER_PLACE.z},
          level);
      std::printf("indicator \"%s\"\n", INDICATOR_TAG);
    }
    Show("ring", std::make_unique<Schematic_Ring>(MARKER_PLACE, 2.0f));
    Show("sphere", std::make_unique<Schematic_Sphere>(SPHERE_PLACE, 1.0f));
    const Vec3<float> markerTop = {MARKER_PLACE.x, MARKER_PLACE.y + 1.2f, MARKER_PLACE.z};
    Show("arrow", std::unique_ptr<Schematic>(Schematic_Line::Create_Arrow(SPHERE_PLACE, markerTop, 0xFFFFD040u, 1.0f,
                                                                          -0.5f)));
  }
  ~Demo_Overlay() {
    indicator.reset();
    models.Release_Animation(indicatorModel);
  }
  Demo_Overlay(const Demo_Overlay &) = delete;
  Demo_Overlay &operator=(const Demo_Overlay &) = delete;

 private:
  void Show(const char *kind, std::unique_ptr<Schematic> schematic) {
    if (schematic == nullptr || schematic->Model() == nullptr) {
      std::fprintf(stderr, "qvtool scenedemo: warning: the %s model did not load; it is left out\n", kind);
      return;
    }
    std::printf("schematic %s\n", kind);
    schematics.push_back(std::move(schematic));
  }
  static void Warn_Unless_Shown(const Schematic &schematic, const char *path) {
    if (schematic.Model() == nullptr) {
      std::fprintf(stderr, "qvtool scenedemo: warning: \"%s\" did not load; the marker is left out\n", path);
    }
  }

  Game_Set_Services &models;
  std::unique_ptr<Schematic> marker;
  Animation_resource *indicatorModel = nullptr;
  std::unique_ptr<Indicator> indicator;
  std::vector<std::unique_ptr<Schematic>> schematics;
};

// The scene, its views and what they draw, for as long as the frames run.
// The models come through the caches a game set would load through, which
// the schematics use too.
bool Run_Views(Game_interface &facade, platform::Window &window, DirectX_8::Driver &driver,
               const Engine_options &options, const Demo_Arguments &demo, Flag_effect &flag, const bool plain) {
  Engine_Game_Set_Services models(options.enable_high_quality_animations_v2.Get() != 0, 1);
  models.Set_Material_Cache(&facade.Display()->Materials());
  models.Install();
  models.Set_Game_Interface(&facade);
  Animation_cache &cache = models.Animations();
  Mesh_draw::Install();
  Animation_resource *carrierModel = cache.Load(plain ? CARRIER : SMOKING_CARRIER, TEXTURES, 1);
  if (carrierModel == nullptr) {
    std::fprintf(stderr, "qvtool scenedemo: %s", cache.Get_Error().c_str());
  }
  Font_manager &fonts = facade.Display()->Fonts();
  Demo_Drawing drawing{flag};
  drawing.bitmapFont = fonts.Load(BITMAP_FONT);
  drawing.trueTypeFont = fonts.Load(TRUETYPE_FONT);
  Sphere_map_dynamic_texture &map = flag.Highlight().Texture();
  if (map.Driver_Part() != nullptr) {
    drawing.highlight = facade.Display()->Sprites().Make_Material_Sprite(*map.Driver_Part(), map.Width(),
                                                                        map.Height(), map.Pixel_Format(), true);
  }
  drawing.coin = facade.Load_Sprite_Default(COIN_SPRITE);
  Sprite *cursor = facade.Load_Sprite_Default(CURSOR_SPRITE);
  facade.Set_Cursor_Sprite(cursor);
  facade.Free_Sprite(cursor);
  bool usable = false;
  {
    Scene_manager world(options, plain ? 0 : 1);
    Scene_manager panel(options, 0);
    // The first shows its last point early in the sway, the second, half a
    // sway on, has it hidden.
    Renderable carriers[2];
    Place_Carrier(carriers[0], carrierModel, {-3.0f, -2.5f, 16.0f}, 0);
    Place_Carrier(carriers[1], carrierModel, {3.0f, 0.5f, 16.0f}, SWAY_MILLISECONDS / 2);
    for (Renderable &carrier : carriers) {
      world.Add_Renderable(carrier);
    }
    Client_Landscape::Set_Scene(&world);
    std::unique_ptr<Demo_Overlay> overlayModels = plain ? nullptr : std::make_unique<Demo_Overlay>(models);
    Camera worldCamera(options);
    Camera insetCamera(options);
    Camera overlayCamera(options);
    Game_view main(facade, world, Screen_rect::Full_Screen(), worldCamera, false);
    Game_view inset(facade, world, Inset_Rect(), insetCamera, false);
    Game_view overlay(facade, panel, Screen_rect::Full_Screen(), overlayCamera, true);
    inset.Add_Render_Callback(Draw_Flag, &drawing);
    overlay.Add_Render_Callback(Draw_Overlay, &drawing);
    usable = Run_Demo_Frames(facade, window, driver, demo, SCENEDEMO_FRAME_MILLISECONDS);
    if (!plain) {
      std::printf("particles %zu\n", facade.Particle_manager().Particle_Count());
    }
    overlayModels.reset();
    Client_Landscape::Set_Scene(nullptr);
    for (Renderable &carrier : carriers) {
      world.Remove_Renderable(carrier);
    }
  }
  facade.Set_Cursor_Sprite(nullptr);
  facade.Free_Sprite(drawing.coin);
  facade.Display()->Sprites().Free(drawing.highlight);
  const bool loaded = carrierModel != nullptr;
  cache.Release(carrierModel);
  facade.Particle_manager().Release_All();
  models.Set_Game_Interface(nullptr);
  Renderable::meshDraw = nullptr;
  return usable && loaded;
}

int Run_Scenedemo(const std::vector<std::string> &arguments) {
  Qvtool_Data_Option data;
  Demo_Arguments demo;
  const bool parsed = Take_Data_Option(arguments, data);
  const auto plainFlag = std::find(data.rest.begin(), data.rest.end(), "--plain");
  const bool plain = plainFlag != data.rest.end();
  if (plain) {
    data.rest.erase(plainFlag);
  }
  if (!parsed || !Parse_Demo_Arguments(data.rest, demo)) {
    std::fprintf(stderr, "usage: qvtool %s\n", SCENEDEMO_USAGE);
    return 2;
  }
  if (!Mount_Data_Option(data, "scenedemo")) {
    return 1;
  }
  int status = 1;
  {
    platform::Registry registry;
    Engine_options options(registry);
    Demo_Options(options, demo);
    Set_Game_Set_Engine_Paths(options);
    platform::Window window("Quellvane scene demo", demo.width, demo.height, false);
    if (!window.Is_Valid()) {
      std::fprintf(stderr, "qvtool scenedemo: no window: %s\n", window.Error().c_str());
    } else {
      Demo_Cursor_Services services(&window);
      Game_interface facade(options, services, std::make_unique<platform::Gl_Render_System>(window));
      auto *const driver = facade.Set_Display_Mode_From_Options() ? dynamic_cast<DirectX_8::Driver *>(facade.Driver())
                                                                   : nullptr;
      if (driver == nullptr) {
        std::fprintf(stderr, "qvtool scenedemo: no display mode could be set\n");
      } else {
        // The sphere map of the flag's highlight is made now and again after
        // a loss of the device.
        Flag_effect flag(*driver, FLAG_SIDE, FLAG_SIDE, *facade.Display(), FLAG_TEXTURE);
        const bool usable = Run_Views(facade, window, *driver, options, demo, flag, plain);
        if (!demo.png.empty() && (!usable || !Write_Demo_Png(*driver, demo.png))) {
          std::fprintf(stderr, "qvtool scenedemo: \"%s\" could not be written\n", demo.png.c_str());
        } else {
          status = 0;
        }
      }
    }
  }
  Delete_Game_File_Manager();
  return status;
}

const Qvtool_Command_Registration scenedemoRegistration("scenedemo", SCENEDEMO_USAGE, Run_Scenedemo);

}  // namespace
