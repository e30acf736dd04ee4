#include "v/Rasteriser/DirectX_8/DirectX_8_Renderers.h"

#include <typeinfo>

namespace DirectX_8::Renderers {

namespace {

template <typename Renderer>
bool Is(const Rasteriser_material &material) {
  return typeid(material) == typeid(Renderer);
}

}  // namespace

const char *Renderer_Name(const Rasteriser_material &material) {
  if (Is<Gouraud_fogged_single_textured>(material)) return "Gouraud_fogged_single_textured";
  if (Is<Gouraud_fogged_single_textured_water_surface>(material)) return "Gouraud_fogged_single_textured_water_surface";
  if (Is<Gouraud_fogged_single_textured_under_water>(material)) return "Gouraud_fogged_single_textured_under_water";
  if (Is<Dot3_bump_mapping>(material)) return "Dot3_bump_mapping";
  if (Is<Gloss_mapping>(material)) return "Gloss_mapping";
  if (Is<Shadow_map>(material)) return "Shadow_map";
  if (Is<Spherical_map_renderer>(material)) return "Spherical_map_renderer";
  if (Is<Simple_spherical_map>(material)) return "Simple_spherical_map";
  return "none";
}

}  // namespace DirectX_8::Renderers
