#pragma once

#include "PelmWindows/CPwSkin.h"

#include <cstdint>
#include <memory>
#include <vector>

// The program's registry of skins and its current skin, which draws every
// widget without a skin of its own. The current skin is the default skin,
// set when the manager is made; other skins are given to widgets, message
// boxes and tooltips explicitly.
class CPwSkinManager {
 public:
  // Made on first use with the default skin registered and current.
  static CPwSkinManager &Instance();
  // At program end; the next Instance makes a fresh manager.
  static void Destroy_Instance();

  // The manager owns the skin, which becomes the current one (null: none).
  explicit CPwSkinManager(std::unique_ptr<CPwSkin> defaultSkin);
  virtual ~CPwSkinManager();
  CPwSkinManager(const CPwSkinManager &) = delete;
  CPwSkinManager &operator=(const CPwSkinManager &) = delete;

  // The first registered skin with the id; null when none has it.
  CPwSkin *FindSkin(int32_t id) const;
  CPwSkin *GetCurrentSkin() const { return currentSkin; }

  // Adds a skin of the class unless one with its id is registered; the
  // current skin stays. Returns the registered skin with that id.
  template <class Skin>
  CPwSkin *Register() {
    const Skin probe;
    if (CPwSkin *const present = FindSkin(probe.GetId())) {
      return present;
    }
    return Add(std::make_unique<Skin>());
  }

 private:
  CPwSkin *Add(std::unique_ptr<CPwSkin> skin);

  std::vector<std::unique_ptr<CPwSkin>> skins;
  CPwSkin *currentSkin = nullptr;
};
