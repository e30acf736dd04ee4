#pragma once

#include "core/Vec3.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Bitmap.h"

#include <array>
#include <string>

class Cached_material;
class Material_cache;

// The sky of a scene: its light direction and colours, the five faces of the
// sky box and the map of cloud shadows cast on the landscape.
class Sky {
 public:
  enum Face : uint32_t { RIGHT = 0, LEFT, TOP, FRONT, BACK, FACE_COUNT };
  // A shadow map that could not be loaded is this wide, and fully lit.
  static constexpr uint32_t FALLBACK_SHADOW_SIDE = 16;

  Sky(Colour secondColour, const Vec3<float> &direction, Colour firstColour);
  ~Sky();
  Sky(const Sky &) = delete;
  Sky &operator=(const Sky &) = delete;

  // Loads the five face pictures of the folder (its name ending in a
  // separator) as materials of the cache, which must outlive the sky, and
  // its shadow map. A missing face leaves that face without a material.
  void Load(Material_cache &cache, const std::string &folder);

  // None while the sky has no shadow map.
  const Bitmap *Shadow_Map() const { return shadowMap.Is_Empty() ? nullptr : &shadowMap; }
  Cached_material *Face_Material(Face face) const { return faces[face]; }
  const Vec3<float> &Direction() const { return direction; }
  Colour First_Colour() const { return firstColour; }
  Colour Second_Colour() const { return secondColour; }

 private:
  void Release_Faces();

  Vec3<float> direction;
  Colour firstColour;
  Colour secondColour;
  Bitmap shadowMap;
  std::array<Cached_material *, FACE_COUNT> faces{};
  Material_cache *faceCache = nullptr;
};
