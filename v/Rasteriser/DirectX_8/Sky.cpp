#include "v/Rasteriser/DirectX_8/Sky.h"

#include "core/Path_Utilities.h"
#include "core/Random_access_file.h"
#include "v/Rasteriser/DirectX_8/Material_cache.h"

namespace {

constexpr const char *FACE_FILES[Sky::FACE_COUNT] = {"sky_right.tga", "sky_left.tga", "sky_top.tga",
                                                     "sky_front.tga", "sky_back.tga"};
constexpr const char *SHADOW_MAP_FILE = "sky_shadow_map.pcx";

}  // namespace

Sky::Sky(const Colour secondColour_, const Vec3<float> &direction_, const Colour firstColour_)
    : direction(direction_.Normalised()), firstColour(firstColour_), secondColour(secondColour_) {}

Sky::~Sky() { Release_Faces(); }

void Sky::Release_Faces() {
  if (faceCache == nullptr) {
    return;
  }
  for (Cached_material *&face : faces) {
    faceCache->Release(face);
  }
}

void Sky::Load(Material_cache &cache, const std::string &folder) {
  Release_Faces();
  faceCache = &cache;
  for (uint32_t face = 0; face < FACE_COUNT; ++face) {
    // A material is made even when its picture is missing (untextured); the
    // sky box is to skip such a face, so it gets none. The faces test depth:
    // the box is drawn at the far end of the depth range after the ground.
    const std::string picture = folder + FACE_FILES[face];
    Random_access_file file;
    faces[face] = file.Open(To_Wide_String(picture), false) ? cache.Get_By_File_Name(picture, false, true) : nullptr;
  }
  shadowMap.Load(To_Wide_String(folder + SHADOW_MAP_FILE));
  const bool usable = shadowMap.Get_Format().type == Pixel_format::PALETTISED &&
                      shadowMap.Get_Width() == shadowMap.Get_Height();
  if (!usable) {
    shadowMap.Release();
    shadowMap.Create_Grey(FALLBACK_SHADOW_SIDE);
    shadowMap.Fill_Full();
  }
}
