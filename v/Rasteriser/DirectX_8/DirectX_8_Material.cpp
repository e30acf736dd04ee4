/*
 * Compares, releases and draws a material by its state blocks. Equality and release work on the
 * blocks, while drawing sends the bound buffers once, or twice when a second block exists.
 */
#include "v/Rasteriser/DirectX_8/DirectX_8_Material.h"

#include "platform/Render_Device.h"
#include "v/Rasteriser/DirectX_8/DirectX_8_Driver.h"

#include <typeinfo>

namespace DirectX_8 {

bool Material::Same_State(const Rasteriser_material &other) const {
  const auto *material = dynamic_cast<const Material *>(&other);
  return material != nullptr && block.Same_State(material->block);
}

bool Material::Same_Class_And_State(const Rasteriser_material &other) const {
  if (typeid(other) != typeid(*this) || !Material::Same_State(other)) {
    return false;
  }
  // The class test above makes this cast valid. The other's second block is read untested, so
  // materials of one class must agree in having one.
  const auto &material = static_cast<const Material &>(other);
  return !second || second->Same_State(*material.second);
}

void Material::Release_Textures(Texture_cache &cache) {
  if (second) {
    second->Release_Textures(cache);
    second->stageCount = 0;
  }
  block.Release_Textures(cache);
  block.stageCount = 0;
}

void Material::Draw_Batch(Driver &driver, const uint32_t vertexCount, const uint32_t triangleCount) {
  // The first block is not applied here: the caller must have done so already.
  driver.Device()->Draw_Indexed_Primitive(platform::Primitive_Type::Triangle_List, 0, vertexCount, 0,
                                          triangleCount);
  if (second) {
    driver.Apply_Block(*second);
    driver.Device()->Draw_Indexed_Primitive(platform::Primitive_Type::Triangle_List, 0, vertexCount, 0,
                                            triangleCount);
  }
}

}  // namespace DirectX_8
