/*
 * Keeps one sprite to draw behind a scene, and swaps it by releasing the old one to its manager.
 */
#include "v/Structures/Scene_backdrop.h"

#include "core/Path_Utilities.h"
#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"
#include "v/Structures/Bitmap.h"
#include "v/Structures/Sprite.h"
#include "v/Structures/Sprite_manager.h"

Scene_backdrop::~Scene_backdrop() { Release(); }

void Scene_backdrop::Load(Display_system *const display, const std::string &name, Vec2<float> *const size,
                          const int32_t argument) {
  if (size != nullptr) {
    *size = {0.0f, 0.0f};
    // The size comes from a separate read of the file, so it is filled in even without a display,
    // when the old backdrop stays.
    Bitmap picture;
    if (!name.empty() && picture.Load(To_Wide_String(name))) {
      *size = {static_cast<float>(picture.Get_Width()), static_cast<float>(picture.Get_Height())};
    }
  }
  if (display == nullptr) {
    return;
  }
  Release();
  if (!name.empty()) {
    manager = &display->Sprites();
    sprite = manager->Load(name, argument, 0, 0, 0);
  }
}

void Scene_backdrop::Set_Sprite(Display_system &display, Sprite *const newSprite) {
  // The new reference comes before the release: setting the held sprite again at count 1 goes 1,
  // 2, 1, where the other order would destroy it.
  if (newSprite != nullptr) {
    Sprite_manager::Add_Reference(*newSprite);
  }
  Release();
  manager = &display.Sprites();
  sprite = newSprite;
}

void Scene_backdrop::Draw(Rasteriser_driver &driver) const {
  if (sprite != nullptr) {
    driver.Draw_Backdrop(*sprite);
  }
}

void Scene_backdrop::Release() {
  if (manager != nullptr) {
    manager->Free(sprite);
  }
  sprite = nullptr;
}
