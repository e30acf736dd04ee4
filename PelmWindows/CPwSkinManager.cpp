/*
 * Holds one heap-allocated manager behind a file-level pointer, made on first access, and keeps
 * skins in a vector of unique pointers while handing out raw pointers to them.
 */
#include "PelmWindows/CPwSkinManager.h"

#include "PelmWindows/CPwSkinWindows.h"

namespace {

CPwSkinManager *skinManager = nullptr;

}  // namespace

CPwSkinManager &CPwSkinManager::Instance() {
  if (skinManager == nullptr) {
    skinManager = new CPwSkinManager(std::make_unique<CPwSkinWindows>());
  }
  return *skinManager;
}

void CPwSkinManager::Destroy_Instance() {
  delete skinManager;
  skinManager = nullptr;
}

CPwSkinManager::CPwSkinManager(std::unique_ptr<CPwSkin> defaultSkin) {
  if (defaultSkin != nullptr) {
    currentSkin = Add(std::move(defaultSkin));
  }
}

CPwSkinManager::~CPwSkinManager() = default;

CPwSkin *CPwSkinManager::FindSkin(const int32_t id) const {
  for (const std::unique_ptr<CPwSkin> &skin : skins) {
    if (skin->GetId() == id) {
      return skin.get();
    }
  }
  return nullptr;
}

CPwSkin *CPwSkinManager::Add(std::unique_ptr<CPwSkin> skin) {
  skins.push_back(std::move(skin));
  // The raw pointer, also kept as currentSkin, stays good when the vector grows, since only the
  // unique_ptr moves and not the skin.
  return skins.back().get();
}
