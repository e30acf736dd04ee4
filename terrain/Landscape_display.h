#pragma once

#include <memory>

class Display_system;
class Landscape;
class Rasteriser_driver;
class Terrain_material_source;

// The display the process draws its landscapes on, when it has one: a map
// loaded by the server or a client of this process then gets a landscape
// that knows the engine's options and driver and whose texture set makes
// real materials. The program and the drawing tools install their display
// where they start and take it out before it goes; a server of its own
// installs nothing and builds landscapes without materials.
class Landscape_display {
 public:
  // Borrowed; null takes the display out again.
  static void Install(Display_system *display);
  static Display_system *Installed();

  // An empty landscape for a new map: with the display's options and
  // driver when one is installed, else with the options' defaults.
  static std::unique_ptr<Landscape> Make_Landscape();
  // The materials of the installed display's cache; null without one.
  static Terrain_material_source *Materials();
  // The installed display's driver; null without one.
  static Rasteriser_driver *Driver();
};
