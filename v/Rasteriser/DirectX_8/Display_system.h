#pragma once

#include <cstdint>

class Rasteriser_material;

// What the engine's display owns on behalf of the current driver: the
// standard materials that the driver's own 2D drawing uses, and the screen
// size that new graphics settings give it.
class Display_system {
 public:
  static constexpr uint32_t STANDARD_MATERIAL_COUNT = 5;

  // Standard materials are numbered from 1. Null for a number out of range
  // or a material not fetched.
  Rasteriser_material *Standard_Material(uint32_t number) const;
  // Not owned; a number out of range is ignored.
  void Set_Standard_Material(uint32_t number, Rasteriser_material *material);

  void Set_Screen_Size(uint32_t width, uint32_t height);
  uint32_t Screen_Width() const { return screenWidth; }
  uint32_t Screen_Height() const { return screenHeight; }

 private:
  Rasteriser_material *standardMaterials[STANDARD_MATERIAL_COUNT] = {};
  uint32_t screenWidth = 0;
  uint32_t screenHeight = 0;
};
