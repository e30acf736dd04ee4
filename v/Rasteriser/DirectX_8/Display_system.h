#pragma once

#include "platform/Render_System.h"
#include "v/Rasteriser/DirectX_8/Driver_enumeration.h"

#include <cstdint>
#include <memory>

class Cached_material;
class Engine_options;
class Material_cache;
class Game_interface;
class Rasteriser_driver;
class Rasteriser_material;
class Font_manager;
class Sprite_manager;
class System_services;

// What the engine's display owns: the adapter tree, the current driver, the
// standard materials that the driver's own 2D drawing uses, and the screen
// size that new graphics settings give it.
class Display_system {
 public:
  static constexpr uint32_t STANDARD_MATERIAL_COUNT = 5;

  // Without a render system the adapter tree stays empty and no mode can be
  // set (drivers made by tests still work). The options and services are
  // borrowed and must outlive the display.
  Display_system(Engine_options &options, System_services &services,
                 std::unique_ptr<platform::Render_System> system = nullptr);
  ~Display_system();
  Display_system(const Display_system &) = delete;
  Display_system &operator=(const Display_system &) = delete;

  // Builds the adapter tree when it is empty.
  void Enumerate();
  // Adapters newest first, each with its devices and their modes.
  const Adapter_list &Adapters() const { return adapters; }
  Adapter_list &Adapters() { return adapters; }

  // The previous driver is destroyed first; the new one becomes current.
  void Install_Driver(std::unique_ptr<Rasteriser_driver> driver);
  Rasteriser_driver *Driver() const { return driver.get(); }

  // Shares materials and their textures for everything drawn on this display.
  Material_cache &Materials() const { return *materialCache; }
  // Loads and shares the sprites drawn on this display and rebuilds their
  // pages after a device reset.
  Sprite_manager &Sprites() const { return *spriteManager; }
  // Loads fonts by name for the life of the display; their glyph atlases
  // are released and made again around a device reset.
  Font_manager &Fonts() const { return *fontManager; }
  // Fetches the five standard materials from the material cache again: plain,
  // without depth test, for 3D lines, for triangles, and the shadow blob
  // (the plain one in its place, and dynamic shadows off, when the blob
  // cannot be made). Installing a driver does this.
  void Fetch_Standard_Materials();

  // Standard materials are numbered from 1. Null for a number out of range
  // or a material not fetched.
  Rasteriser_material *Standard_Material(uint32_t number) const;
  // Its cache entry, for drawing that batches by entry (the terrain's
  // shadow blobs); null likewise.
  Cached_material *Standard_Entry(uint32_t number) const;
  // Not owned; a number out of range is ignored.
  void Set_Standard_Material(uint32_t number, Rasteriser_material *material);

  // The display's size after new settings; the facade, when there is one,
  // takes it as its own.
  void Set_Screen_Size(uint32_t width, uint32_t height);
  uint32_t Screen_Width() const { return screenWidth; }
  uint32_t Screen_Height() const { return screenHeight; }

  // Not owned; null until the facade attaches itself.
  void Set_Game_Interface(Game_interface *facade) { gameInterface = facade; }
  Game_interface *Get_Game_Interface() const { return gameInterface; }
  // Drivers call this after making or resetting a full-screen device.
  void Apply_Full_Screen_Window_Style();

  // Set when a device reported an error inside its own driver: the player
  // has been told, and no further mode is tried.
  void Set_Fatal_Device_Error() { fatalDeviceError = true; }
  bool Fatal_Device_Error() const { return fatalDeviceError; }

  // How far apart levels of detail are drawn: the height of one pixel at
  // the near plane, in world units, through the driver's current camera
  // and viewport; 0 while levels of detail are off (every model draws its
  // finest level) or nothing is being drawn.
  float Lod_Factor() const;

  Engine_options &Options() const { return options; }
  System_services &Services() const { return services; }
  // Null when there is none.
  platform::Render_System *Render_System() const { return system.get(); }

 private:
  void Release_Standard_Materials();

  Engine_options &options;
  System_services &services;
  // Declared first so that it goes last: drivers and entries borrow it.
  std::unique_ptr<platform::Render_System> system;
  Adapter_list adapters;
  // Before the driver, so that the driver can still give back the textures
  // its state mirror holds when it goes.
  std::unique_ptr<Material_cache> materialCache;
  Cached_material *standardEntries[STANDARD_MATERIAL_COUNT] = {};
  // After the material cache, so that it goes first: its pages are
  // materials of that cache.
  std::unique_ptr<Sprite_manager> spriteManager;
  // After the sprite manager, so that the fonts go first of the three.
  std::unique_ptr<Font_manager> fontManager;
  std::unique_ptr<Rasteriser_driver> driver;
  Game_interface *gameInterface = nullptr;
  Rasteriser_material *standardMaterials[STANDARD_MATERIAL_COUNT] = {};
  uint32_t screenWidth = 0;
  uint32_t screenHeight = 0;
  bool fatalDeviceError = false;
};
