#pragma once

#include "core/Lcg_Random.h"
#include "v/Rasteriser/DirectX_8/V_interface.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace platform {
class Render_System;
struct Window_Message;
}  // namespace platform

class Bitmap;
class Camera;
class Fallback_faces;
class Driver_dynamic_texture;
class Game_view;
class Graphics_settings;
class Rasteriser_driver;
class Scene_manager;
class Viewport;
struct Screen_rect;
struct Sprite;
namespace Particle_system {
class Manager;
}

// The window messages the facade handles, in its own terms.
enum class Facade_message : uint32_t {
  Move = 1,          // the window moved
  Size,              // first, second: the new drawing-area width and height; 0 x 0 when minimised
  Activate,          // first: 1 active, 0 inactive; second: 1 when minimised
  Get_Min_Max_Info,  // limits: the tracking sizes to adjust
  Enter_Size_Move,   // a move or size loop begins
  Exit_Size_Move,    // it ends
};

// The smallest and largest size the player may drag the window to.
struct Min_max_info {
  int32_t minWidth = 0;
  int32_t minHeight = 0;
  int32_t maxWidth = 0;
  int32_t maxHeight = 0;
};

// The game's one handle on the engine: made with the window, it enumerates
// the adapters, sets the display mode from the options with its fallbacks,
// draws one frame per pass of the main loop and follows the window's
// messages and the cursor.
class Game_interface : public V_interface {
 public:
  // The window is the services' one. Without a render system nothing can
  // be drawn and every mode fails.
  Game_interface(Engine_options &options, System_services &services,
                 std::unique_ptr<platform::Render_System> system);
  ~Game_interface() override;

  bool Set_Display_Mode_From_Options();
  bool Set_Display_Mode(int32_t width, int32_t height);

  // Drawing of a tool's own, called between the frame's begin and end with
  // the driver, before the viewports.
  using Scene_drawer = std::function<void(Rasteriser_driver &driver, uint32_t time)>;
  void Set_Scene_Drawer(Scene_drawer drawer) { sceneDrawer = std::move(drawer); }
  // Draws the viewports in list order, then the overlay viewport, then the
  // cursor sprite.
  void Render_Frame(uint32_t time);

  // Made for a view, which removes it when it goes. The overlay flag makes
  // it the one overlay viewport, replacing any earlier one; otherwise it
  // joins the end of the list. The facade becomes the scene's owner.
  Viewport &Add_Viewport(Game_view &view, const Screen_rect &rect, Camera &camera, Scene_manager &scene,
                         bool overlay);
  void Remove_View(Game_view &view);
  // Moves the viewport to the end of the list: drawn last, on top.
  void Raise_Viewport(Viewport &viewport);
  const std::list<std::unique_ptr<Viewport>> &Viewports() const { return viewports; }
  Viewport *Overlay_Viewport() const { return overlayViewport.get(); }

  // 1 when the message was consumed (only activation is), else 0.
  int32_t Handle_Window_Message(Facade_message message, int32_t first = 0, int32_t second = 0,
                                Min_max_info *limits = nullptr);
  // A message of the platform window; 0 for those the facade does not handle.
  int32_t Handle_Window_Message(const platform::Window_Message &message);

  // The cursor in drawing-area pixels; false, with nothing written, while
  // it lies outside the drawing area.
  bool Get_Cursor_Position(float &x, float &y) const;
  // Drawn at the cursor while it is inside and sprites are on. A sprite
  // other than the current one releases the current one through the sprite
  // manager and holds a reference of its own on the new one (null for
  // none); answers the release's result (null), or the sprite unchanged
  // when it was the current one already.
  Sprite *Set_Cursor_Sprite(Sprite *sprite);
  Sprite *Get_Cursor_Sprite() const { return cursorSprite; }
  void Hide_Cursor_Sprites() { cursorSpritesEnabled = false; }
  void Show_Cursor_Sprites() { cursorSpritesEnabled = true; }

  // Sprites through the display's sprite manager; null without a display
  // or when nothing loads. Each one is freed with Free_Sprite.
  // The file's sprite with the caller's first three page settings and 0.
  Sprite *Load_Sprite(const std::string &fileName, int32_t setting1, int32_t setting2, int32_t setting3);
  // The file's sprite with the settings 1, 0, 0 and 1.
  Sprite *Load_Sprite_Default(const std::string &fileName);
  // The bitmap is borrowed and must stay unchanged as long as the sprite.
  Sprite *Load_Sprite_From_Bitmap(const Bitmap &bitmap, int32_t setting1);
  // A sprite of the whole dynamic texture (its driver part, side, pixel
  // layout and mipmaps flag); the texture must outlive the sprite.
  Sprite *Make_Material_Sprite(Driver_dynamic_texture &texture, uint32_t width, uint32_t height,
                               uint32_t pixelLayout, bool mipmaps);
  // Lowers the count and clears the handle.
  void Free_Sprite(Sprite *&sprite);

  // While set (the program serves a network game), a suspended frame still
  // draws nothing but pauses only briefly: the pass it belongs to runs the
  // game for the other machines, and a window without the focus or
  // minimised must not slow it to a few passes a second.
  void Set_Serving(bool on) { serving = on; }

  // While set, every frame hands the driver a numbered screenshot name.
  void Set_Screenshots(bool on) { screenshots = on; }
  // The name of the next screenshot: the option's prefix and the counter.
  std::string Next_Screenshot_Name() const;

  void Get_Graphics_Settings(Graphics_settings &out) const;
  // The previous settings come back when the device cannot take the new.
  bool Apply_Graphics_Settings(const Graphics_settings &settings);

  // Called by a driver after it made or reset a full-screen device.
  void Apply_Full_Screen_Window_Style();
  // The display system's new size after new graphics settings.
  void Take_Display_Size(uint32_t width, uint32_t height);

  // Once only; the destructor runs it too.
  virtual void Shutdown();

  Display_system *Display() const { return display.get(); }
  Engine_options &Options() const { return options; }
  // Made with the facade; its systems are freed at shutdown and the
  // manager itself goes with the facade.
  Particle_system::Manager &Particle_manager() const { return *particleManager; }
  // Null before a mode is set and after shutdown.
  Rasteriser_driver *Driver() const;
  uint32_t Frame_Counter() const { return frameCounter; }
  Lcg_Random &Random_Generator(uint32_t index) { return randomGenerators[index & 1u]; }

 private:
  void Update_Cursor();
  void Resize_Display(int32_t width, int32_t height);
  bool Full_Screen_Mode(uint32_t width, uint32_t height);
  bool Windowed_Mode(uint32_t width, uint32_t height);

  bool shutDown = false;
  // The system's fonts are looked up once, before the first frame, and kept
  // for the program's life: reading the configuration inside a frame would
  // hold the frame up for as long as the reading takes.
  std::shared_ptr<Fallback_faces> fallbackFaces;
  Scene_drawer sceneDrawer;
  std::list<std::unique_ptr<Viewport>> viewports;
  std::unique_ptr<Viewport> overlayViewport;
  std::unique_ptr<Particle_system::Manager> particleManager;
  Lcg_Random randomGenerators[2];
  uint32_t frameCounter = 0;
  bool cursorSpritesEnabled = true;
  // One counted reference of the facade's own.
  Sprite *cursorSprite = nullptr;
  bool cursorInside = false;
  float cursorX = 0.0f;
  float cursorY = 0.0f;
  bool screenshots = false;
  uint32_t screenshotCounter = 0;
  bool serving = false;
};
