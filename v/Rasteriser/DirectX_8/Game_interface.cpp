/*
 * Runs the engine for the game: it owns the display system, the viewports and the particle
 * manager, and passes work to whichever driver the display currently holds. Setting a mode
 * searches the enumerated adapters for a driver, and each frame then draws through it. Window
 * messages change the size and the suspended and sizing flags, which the next frame reads before
 * it draws. Nearly all access goes through the display pointer, which shutdown clears, so the
 * methods test it or the driver for null.
 */
#include "v/Rasteriser/DirectX_8/Game_interface.h"

#include "platform/Render_System.h"
#include "v/Particle_system/Manager.h"
#include "platform/Window.h"
#include "v/Font_System/Fallback_faces.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Driver_search.h"
#include "v/Rasteriser/DirectX_8/Engine_options.h"
#include "v/Rasteriser/DirectX_8/Enumeration.h"
#include "v/Rasteriser/DirectX_8/Graphics_settings.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Rasteriser/DirectX_8/Screen_rect.h"
#include "v/Rasteriser/DirectX_8/System_services.h"
#include "v/Structures/Mesh_draw.h"
#include "v/Structures/Scene_manager.h"
#include "v/Structures/Sprite_manager.h"
#include "v/Structures/Viewport.h"

#include <algorithm>
#include <cstdio>

namespace {

// A frame that cannot be drawn costs this long, so that a lost or hidden
// window does not spin the processor.
constexpr uint32_t IDLE_SLEEP_MILLISECONDS = 50;
// A suspended frame of a program serving a network game: about the pace
// of drawn frames, so the passes keep theirs.
constexpr uint32_t SERVING_SLEEP_MILLISECONDS = 5;
// Both generators start here on every run, so that runs repeat.
constexpr uint32_t FACADE_RANDOM_SEED = 123459876;
// The smallest window the player may drag to.
constexpr int32_t MIN_TRACK_WIDTH = 320;
constexpr int32_t MIN_TRACK_HEIGHT = 200;
// The size every machine can show; the fallback when a mode cannot be had.
constexpr uint32_t SAFE_WIDTH = 640;
constexpr uint32_t SAFE_HEIGHT = 480;
constexpr const char *ENUMERATIONS_FILE = "enumerations.txt";

}  // namespace

// The particle manager receives the facade before the display is made, so Driver() still answers
// null during its construction. Both random generators share one seed and give the same sequence
// for the same draws.
Game_interface::Game_interface(Engine_options &options_, System_services &services_,
                               std::unique_ptr<platform::Render_System> system)
    : V_interface(options_, services_),
      fallbackFaces(Fallback_faces::Acquire()),
      particleManager(std::make_unique<Particle_system::Manager>(*this)),
      randomGenerators{Lcg_Random(FACADE_RANDOM_SEED), Lcg_Random(FACADE_RANDOM_SEED)} {
  display = std::make_unique<Display_system>(options, services, std::move(system));
  // The display gets its way back to the facade before it enumerates or makes a driver, because a
  // driver calls the facade once it has a full-screen device.
  display->Set_Game_Interface(this);
  display->Enumerate();
  Mesh_draw::pickOffer = &Viewport::Receive_Pick;
  if (options.save_enumerations_to_file.Get() == 1) {
    // A file that cannot be made is no reason not to start.
    DirectX_8::Enumeration::Write_Enumerations(display->Adapters(), ENUMERATIONS_FILE);
  }
}

// Named with its class because a virtual call from a destructor cannot reach a derived override
// anyway. After an explicit shutdown the flag makes this call do nothing.
Game_interface::~Game_interface() { Game_interface::Shutdown(); }

void Game_interface::Shutdown() {
  if (shutDown) {
    return;
  }
  // Must come before the display is reset: without a display, Free_Sprite only clears the pointer
  // and the facade's reference would never be given back.
  Free_Sprite(cursorSprite);
  // The stores hold driver buffers and sprites, so they go while the
  // display is still there.
  particleManager->Release_All();
  particleManager->Free_Systems();
  // There is no driver when no mode was ever set.
  if (Rasteriser_driver *const driver = Driver()) {
    driver->default_states();
    driver->Set_Current_Camera(nullptr);
  }
  shutDown = true;
  display.reset();
}

Rasteriser_driver *Game_interface::Driver() const { return display != nullptr ? display->Driver() : nullptr; }

Sprite *Game_interface::Set_Cursor_Sprite(Sprite *const sprite) {
  // Tested first, because freeing the current sprite could drop its last reference just before the
  // same sprite is taken again.
  if (sprite == cursorSprite) {
    return cursorSprite;
  }
  Free_Sprite(cursorSprite);
  cursorSprite = sprite;
  if (cursorSprite != nullptr) {
    Sprite_manager::Add_Reference(*cursorSprite);
  }
  return nullptr;
}

Sprite *Game_interface::Load_Sprite(const std::string &fileName, const int32_t setting1, const int32_t setting2,
                                    const int32_t setting3) {
  return display != nullptr ? display->Sprites().Load(fileName, setting1, setting2, setting3, 0) : nullptr;
}

Sprite *Game_interface::Load_Sprite_Default(const std::string &fileName) {
  return display != nullptr ? display->Sprites().Load(fileName, 1, 0, 0, 1) : nullptr;
}

Sprite *Game_interface::Load_Sprite_From_Bitmap(const Bitmap &bitmap, const int32_t setting1) {
  return display != nullptr ? display->Sprites().Load_From_Bitmap(bitmap, setting1) : nullptr;
}

Sprite *Game_interface::Make_Material_Sprite(Driver_dynamic_texture &texture, const uint32_t width,
                                             const uint32_t height, const uint32_t pixelLayout,
                                             const bool mipmaps) {
  return display != nullptr ? display->Sprites().Make_Material_Sprite(texture, width, height, pixelLayout, mipmaps)
                            : nullptr;
}

void Game_interface::Free_Sprite(Sprite *&sprite) {
  if (display != nullptr) {
    display->Sprites().Free(sprite);
  }
  // Cleared even without a display, so that no caller keeps a handle to a sprite that went with
  // it.
  sprite = nullptr;
}

// If 1024 x 768 fails, 640 x 480 is tried, and only when that works are the options overwritten
// with it. A fatal device error rules out the second attempt.
bool Game_interface::Set_Display_Mode_From_Options() {
  if (Set_Display_Mode(options.default_screen_width.Get(), options.default_screen_height.Get())) {
    return true;
  }
  if (display == nullptr || display->Fatal_Device_Error() ||
      !Set_Display_Mode(static_cast<int32_t>(SAFE_WIDTH), static_cast<int32_t>(SAFE_HEIGHT))) {
    return false;
  }
  options.default_screen_width.Set(static_cast<int32_t>(SAFE_WIDTH));
  options.default_screen_height.Set(static_cast<int32_t>(SAFE_HEIGHT));
  return true;
}

bool Game_interface::Set_Display_Mode(const int32_t width, const int32_t height) {
  if (display == nullptr || width <= 0 || height <= 0) {
    return false;
  }
  // Recorded before the attempt, because the mode methods below replace these with 640 x 480 when
  // they fall back.
  displayWidth = width;
  displayHeight = height;
  if (options.fullscreen.Get() == 1) {
    return Full_Screen_Mode(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  }
  return Windowed_Mode(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

// Asked for 1024 x 768 at 32 bits, it tries that, then 16 bits, then 640 x 480 at 16 bits. The
// last step is taken only when video memory ran out, and a fatal device error stops the sequence.
// The 32-bit option is switched off only if 16 bits works at the asked size.
bool Game_interface::Full_Screen_Mode(const uint32_t width, const uint32_t height) {
  // Set before the search, since a new full-screen driver calls Apply_Full_Screen_Window_Style,
  // which does nothing unless this flag is on.
  fullScreen = true;
  windowed = false;
  Driver_search search(display->Adapters(), *display, options);
  uint32_t bits = options.thirty_two_bit_in_fullscreen.Get() == 1 ? 32u : 16u;
  bool outOfVideoMemory = false;
  if (search.Full_Screen(width, height, bits, outOfVideoMemory)) {
    return true;
  }
  if (display->Fatal_Device_Error()) {
    return false;
  }
  if (bits == 32) {
    if (search.Full_Screen(width, height, 16, outOfVideoMemory)) {
      options.thirty_two_bit_in_fullscreen.Set(0);
      return true;
    }
    bits = 16;
  }
  // Both sides must differ from the safe size for another try, so 1024 x 480 ends here.
  if (!outOfVideoMemory || width == SAFE_WIDTH || height == SAFE_HEIGHT || display->Fatal_Device_Error()) {
    return false;
  }
  displayWidth = static_cast<int32_t>(SAFE_WIDTH);
  displayHeight = static_cast<int32_t>(SAFE_HEIGHT);
  return search.Full_Screen(SAFE_WIDTH, SAFE_HEIGHT, bits, outOfVideoMemory);
}

// Has no depth to lower, so its one fallback is 640 x 480 after running out of video memory, under
// the same condition on both sides as in full screen.
bool Game_interface::Windowed_Mode(const uint32_t width, const uint32_t height) {
  windowed = true;
  fullScreen = false;
  Driver_search search(display->Adapters(), *display, options);
  bool outOfVideoMemory = false;
  bool made = search.Windowed(width, height, outOfVideoMemory);
  if (!made && outOfVideoMemory && width != SAFE_WIDTH && height != SAFE_HEIGHT &&
      !display->Fatal_Device_Error()) {
    displayWidth = static_cast<int32_t>(SAFE_WIDTH);
    displayHeight = static_cast<int32_t>(SAFE_HEIGHT);
    made = search.Windowed(SAFE_WIDTH, SAFE_HEIGHT, outOfVideoMemory);
  }
  if (!made) {
    return false;
  }
  // Takes the members and not the parameters, as the fallback may have changed them to 640 x 480.
  services.Place_Windowed(displayWidth, displayHeight);
  return true;
}

// The counter and the cursor advance even for frames that are not drawn, so the system cursor can
// come back while drawing is suspended. Once begin_frame succeeds, the path runs through end_frame
// to present without an early return.
void Game_interface::Render_Frame(const uint32_t time) {
  ++frameCounter;
  Update_Cursor();
  if (suspended) {
    services.Sleep(serving ? SERVING_SLEEP_MILLISECONDS : IDLE_SLEEP_MILLISECONDS);
    return;
  }
  // Sizes arriving during a drag are only stored, so nothing is drawn until the loop ends and the
  // driver has the final size.
  if (sizing) {
    return;
  }
  Rasteriser_driver *const driver = Driver();
  if (driver == nullptr || !driver->begin_frame()) {
    services.Sleep(IDLE_SLEEP_MILLISECONDS);
    return;
  }
  if (sceneDrawer) {
    sceneDrawer(*driver, time);
  }
  for (const std::unique_ptr<Viewport> &viewport : viewports) {
    viewport->Render(time, frameCounter);
  }
  if (overlayViewport != nullptr) {
    overlayViewport->Render(time, frameCounter);
  }
  driver->Set_Current_Camera(nullptr);
  // The cursor sprite is cut to the whole screen, not the last viewport.
  driver->Set_Viewport_Rect(Screen_rect::Full_Screen());
  if (cursorInside && cursorSpritesEnabled && cursorSprite != nullptr) {
    driver->draw_sprite(cursorX, cursorY, *cursorSprite, nullptr);
  }
  driver->end_frame();
  if (screenshots) {
    // The name is built before the counter rises, so the first one ends in _00000.
    const std::string name = Next_Screenshot_Name();
    ++screenshotCounter;
    driver->screenshot(name);
  }
  driver->present();
}

Viewport &Game_interface::Add_Viewport(Game_view &view, const Screen_rect &rect, Camera &camera,
                                       Scene_manager &scene, const bool overlay) {
  scene.Set_Owner(this);
  auto made = std::make_unique<Viewport>(*this, scene, rect, camera, &view);
  // Moving the owning pointer leaves the viewport where it is, so this reference stays valid until
  // the viewport is removed or, for an overlay, replaced.
  Viewport &viewport = *made;
  if (overlay) {
    overlayViewport = std::move(made);
  } else {
    viewports.push_back(std::move(made));
  }
  return viewport;
}

// Views are matched by address. The viewports are destroyed here, which ends any reference that
// Add_Viewport gave out for them.
void Game_interface::Remove_View(Game_view &view) {
  if (overlayViewport != nullptr && overlayViewport->View() == &view) {
    overlayViewport.reset();
  }
  viewports.remove_if([&view](const std::unique_ptr<Viewport> &viewport) { return viewport->View() == &view; });
}

void Game_interface::Raise_Viewport(Viewport &viewport) {
  const auto found = std::find_if(viewports.begin(), viewports.end(),
                                  [&viewport](const std::unique_ptr<Viewport> &v) { return v.get() == &viewport; });
  if (found != viewports.end()) {
    // Splicing relinks the list node without moving or remaking the viewport, so references to it
    // stay good. The overlay is not in this list and is left alone.
    viewports.splice(viewports.end(), viewports, found);
  }
}

std::string Game_interface::Next_Screenshot_Name() const {
  // Room for the underscore, the ten digits of the largest 32-bit counter and the terminator; a
  // counter of 7 gives _00007.
  char number[16];
  std::snprintf(number, sizeof number, "_%05u", screenshotCounter);
  return options.screen_shot_filename.Get() + number;
}

// In full screen any position counts as inside. In a window 640 wide, x from 0 to 639 does, and
// nothing does during a size or move loop. Outside, the last coordinates are kept but
// Get_Cursor_Position withholds them.
void Game_interface::Update_Cursor() {
  int32_t x = 0;
  int32_t y = 0;
  bool inside = false;
  if (active != 0 && services.Cursor_Position(x, y)) {
    if (fullScreen) {
      inside = true;
    } else if (!sizing) {
      int32_t clientWidth = 0;
      int32_t clientHeight = 0;
      services.Client_Size(clientWidth, clientHeight);
      inside = x >= 0 && x < clientWidth && y >= 0 && y < clientHeight;
    }
  }
  cursorInside = inside;
  if (inside) {
    cursorX = static_cast<float>(x);
    cursorY = static_cast<float>(y);
    Hide_System_Cursor();
  } else {
    Show_System_Cursor();
  }
}

bool Game_interface::Get_Cursor_Position(float &x, float &y) const {
  if (!cursorInside) {
    return false;
  }
  x = cursorX;
  y = cursorY;
  return true;
}

int32_t Game_interface::Handle_Window_Message(const Facade_message message, const int32_t first,
                                              const int32_t second, Min_max_info *const limits) {
  switch (message) {
    case Facade_message::Move:
      if (windowed && Driver() != nullptr) {
        Driver()->moved();
      }
      return 0;
    case Facade_message::Size:
      // Stored even during a loop, where Exit_Size_Move picks up the last pair.
      pendingWidth = first;
      pendingHeight = second;
      if (sizing) {
        return 0;
      }
      if (first != 0 && second != 0) {
        Become_Active();
        Resize_Display(first, second);
      } else {
        Become_Minimised();
      }
      return 0;
    case Facade_message::Activate:
      if (first == 0) {
        Become_Inactive();
        if (fullScreen) {
          suspended = true;
        }
      }
      // Minimised wins over active: a message with both set to 1 does not activate.
      if (second != 0) {
        Become_Minimised();
      } else if (first != 0) {
        Become_Active();
      }
      return 1;
    case Facade_message::Get_Min_Max_Info:
      if (limits != nullptr) {
        // The window has no frame of its own around the drawing area, so
        // the limits need no border added in windowed mode.
        limits->minWidth = std::max(limits->minWidth, MIN_TRACK_WIDTH);
        limits->minHeight = std::max(limits->minHeight, MIN_TRACK_HEIGHT);
        limits->maxWidth = std::max(limits->maxWidth, limits->minWidth);
        limits->maxHeight = std::max(limits->maxHeight, limits->minHeight);
      }
      return 0;
    case Facade_message::Enter_Size_Move:
      sizing = true;
      return 0;
    case Facade_message::Exit_Size_Move:
      sizing = false;
      // Safe to call after a loop that only moved the window, since an unchanged or empty size is
      // dropped there.
      Resize_Display(pendingWidth, pendingHeight);
      return 0;
  }
  return 0;
}

int32_t Game_interface::Handle_Window_Message(const platform::Window_Message &message) {
  using platform::Window_Message_Code;
  switch (message.code) {
    case Window_Message_Code::Size:
      return Handle_Window_Message(Facade_message::Size, message.x, message.y);
    case Window_Message_Code::Activate:
      return Handle_Window_Message(Facade_message::Activate, 1, 0);
    case Window_Message_Code::Deactivate:
      return Handle_Window_Message(Facade_message::Activate, 0, 0);
    case Window_Message_Code::Move:
      return Handle_Window_Message(Facade_message::Move);
    case Window_Message_Code::Minimise:
      // Sent as an empty size, which the Size case treats as minimising.
      return Handle_Window_Message(Facade_message::Size, 0, 0);
    default:
      return 0;
  }
}

// Full-screen sizes come from the chosen mode, so only windowed ones are followed. Skipping an
// equal size spares the driver needless work, and the new size is recorded even when there is no
// driver.
void Game_interface::Resize_Display(const int32_t width, const int32_t height) {
  if (!windowed || width <= 0 || height <= 0 || (width == displayWidth && height == displayHeight)) {
    return;
  }
  displayWidth = width;
  displayHeight = height;
  if (Rasteriser_driver *const driver = Driver()) {
    driver->set_screen_size(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
  }
}

void Game_interface::Get_Graphics_Settings(Graphics_settings &out) const {
  // Without a driver, out keeps what the caller had in it.
  if (Rasteriser_driver *const driver = Driver()) {
    out.Assign(driver->Current_Graphics_Settings());
  }
}

bool Game_interface::Apply_Graphics_Settings(const Graphics_settings &settings) {
  Rasteriser_driver *const driver = Driver();
  if (driver == nullptr) {
    return false;
  }
  // Copied before the attempt, so there is something to return to if the driver refuses the new
  // settings.
  const Graphics_settings previous = driver->Current_Graphics_Settings();
  if (driver->Apply_Graphics_Settings(settings)) {
    return true;
  }
  driver->Apply_Graphics_Settings(previous);
  return false;
}

void Game_interface::Apply_Full_Screen_Window_Style() {
  if (fullScreen) {
    services.Place_Full_Screen();
  }
}

// Only records the size; a later Size message with the same numbers is then dropped as unchanged
// by Resize_Display.
void Game_interface::Take_Display_Size(const uint32_t width, const uint32_t height) {
  displayWidth = static_cast<int32_t>(width);
  displayHeight = static_cast<int32_t>(height);
}
