/*
 * Holds the process's one installed display together with a material source built on that
 * display's cache. Install replaces both at once, and the other functions read them, falling back
 * to null or to a plain landscape when no display is there.
 */
#include "terrain/Landscape_display.h"

#include "terrain/Landscape.h"
#include "terrain/Material_cache_terrain_source.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"

namespace {

struct Installed_display {
  Display_system *display = nullptr;
  std::unique_ptr<Material_cache_terrain_source> materials;
};

// Built on first use, so it is ready whenever Install is first called.
Installed_display &State() {
  static Installed_display state;
  return state;
}

}  // namespace

void Landscape_display::Install(Display_system *const display) {
  Installed_display &state = State();
  state.display = display;
  // The previous source is destroyed here, so pointers got from Materials() earlier end with this
  // call.
  state.materials = display != nullptr ? std::make_unique<Material_cache_terrain_source>(display->Materials())
                                       : nullptr;
}

Display_system *Landscape_display::Installed() { return State().display; }

std::unique_ptr<Landscape> Landscape_display::Make_Landscape() {
  Display_system *const display = State().display;
  if (display == nullptr) {
    return std::make_unique<Landscape>();
  }
  return std::make_unique<Landscape>(display->Options(), display->Driver());
}

Terrain_material_source *Landscape_display::Materials() { return State().materials.get(); }

Rasteriser_driver *Landscape_display::Driver() {
  return State().display != nullptr ? State().display->Driver() : nullptr;
}
