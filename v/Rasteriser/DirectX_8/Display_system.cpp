#include "v/Rasteriser/DirectX_8/Display_system.h"

Rasteriser_material *Display_system::Standard_Material(const uint32_t number) const {
  if (number == 0 || number > STANDARD_MATERIAL_COUNT) {
    return nullptr;
  }
  return standardMaterials[number - 1];
}

void Display_system::Set_Standard_Material(const uint32_t number, Rasteriser_material *const material) {
  if (number != 0 && number <= STANDARD_MATERIAL_COUNT) {
    standardMaterials[number - 1] = material;
  }
}

void Display_system::Set_Screen_Size(const uint32_t width, const uint32_t height) {
  screenWidth = width;
  screenHeight = height;
}
