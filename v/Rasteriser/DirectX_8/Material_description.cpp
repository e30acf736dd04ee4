/*
 * Fills a material description with a single layer, from a texture file name or from a dynamic
 * texture. Both ways end in Set_Layers, which replaces the layers, the count and the flags, while
 * the map names and the other fields stay as they were.
 */
#include "v/Rasteriser/DirectX_8/Material_description.h"

#include <algorithm>
#include <cctype>

namespace {

// The length test comes first: for a name shorter than the ending, the start counted back from its
// end would lie before its beginning.
bool Ends_With_No_Case(const std::string &name, const std::string &ending) {
  if (name.size() < ending.size()) {
    return false;
  }
  return std::equal(ending.begin(), ending.end(), name.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](const char a, const char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

void Material_description::Set_Single_Texture(const std::string &fileName, const bool depthOff, const bool fogOn) {
  Material_layer layer;
  layer.name = fileName;
  layer.layer_flags = Material_layer::LIT | Material_layer::TEXTURED;
  // With depthOff false and fogOn true the flags are 0x02 | 0x04 | 0x10 = 0x16.
  Set_Layers(layer, (depthOff ? 0u : DEPTH_WRITE | DEPTH_TEST) | (fogOn ? FOG : 0u));
}

bool Material_description::From_File_Name(const std::string &fileName, const bool depthOff, const bool fogOn) {
  if (Ends_With_No_Case(fileName, ".mat") || Ends_With_No_Case(fileName, ".material")) {
    return false;
  }
  Set_Single_Texture(fileName, depthOff, fogOn);
  return true;
}

void Material_description::From_Dynamic_Texture(Driver_dynamic_texture *const texture,
                                                const uint32_t pixelLayout, const bool mipmaps) {
  // The layouts with an alpha channel: 8-bit alpha, 4-4-4-4 and 8-8-8-8.
  const bool alpha = pixelLayout == 0 || pixelLayout == 2 || pixelLayout == 4;
  Material_layer layer;
  layer.dynamic_texture = texture;
  layer.layer_flags = Material_layer::LIT | Material_layer::TEXTURED | (alpha ? Material_layer::VERTEX_ALPHA : 0u);
  Set_Layers(layer, mipmaps ? MIPMAPS : 0u);
}
