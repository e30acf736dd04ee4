/*
 * Overwrites three engine options with fixed relative folders, so it must run before anything is
 * looked up through them.
 */
#include "frontend/Game_Set_Engine_Paths.h"

#include "v/Rasteriser/DirectX_8/Engine_options.h"

void Set_Game_Set_Engine_Paths(Engine_options &options) {
  options.particle_system_directory.Set("Quellvane Game Set\\Particle_Systems");
  options.particle_system_texture_directory.Set("Quellvane Game Set\\Textures\\");
  options.renderable_attachment_point_path.Set("Quellvane Game Set\\");
}
