#pragma once

#include "core/Game_file_manager.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Services.h"
#include "tests/core/Temp_Directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Records what a load asks of the engine. Animations and sounds load when
// their path is in the list given; handles are small numbers in disguise.
class Fake_Game_Set_Services : public Game_Set_Services {
 public:
  void Begin_Pass(const int32_t pass, const char *labelKey, const uint32_t range) override {
    passes.push_back({pass, labelKey, range});
    if (onProgress) {
      onProgress(pass);
    }
  }
  void Report_Progress(const int32_t pass, const uint32_t position, const uint32_t range) override {
    if (onProgress) {
      onProgress(pass);
    }
    reports[pass]++;
    lastPosition[pass] = position;
    lastRange[pass] = range;
  }
  void End_Progress() override { ends++; }

  Animation_resource *Load_Animation(const std::string &path, const std::string &textureFolder) override {
    if (onLoadAnimation) {
      onLoadAnimation(path);
    }
    animationRequests.push_back(path + " | " + textureFolder);
    return Has(loadable, path) ? Make_Handle<Animation_resource>() : nullptr;
  }
  void Release_Animation(Animation_resource *) override { releasedAnimations++; }
  Animation_resource *Combine_Animations(Animation_resource *first, Animation_resource *second) override {
    Release_Animation(first);
    Release_Animation(second);
    combined++;
    return Make_Handle<Animation_resource>();
  }
  Sound_Handle *Get_Sound_Handle(const std::string &path) override {
    soundRequests.push_back(path);
    return Has(loadable, path) ? Make_Handle<Sound_Handle>() : nullptr;
  }
  void Release_Sound(Sound_Handle *) override { releasedSounds++; }
  uint32_t Attachment_Tag_Id(const std::string &name) override { return 100 + static_cast<uint32_t>(name.size()); }
  Sprite *Load_Sprite(const std::string &path) override {
    spriteRequests.push_back(path);
    if (!Has(loadable, path)) {
      return nullptr;
    }
    Sprite *const sprite = Make_Handle<Sprite>();
    liveSprites[sprite]++;
    return sprite;
  }
  void Free_Sprite(Sprite *sprite) override { freedSprites[sprite]++; }

  template <typename T>
  T *Make_Handle() {
    handles++;
    return reinterpret_cast<T *>(static_cast<uintptr_t>(handles * 16));
  }
  static bool Has(const std::vector<std::string> &list, const std::string &item) {
    for (const std::string &entry : list) {
      if (entry == item) {
        return true;
      }
    }
    return false;
  }

  struct Pass {
    int32_t pass;
    std::string labelKey;
    uint32_t range;
  };
  std::vector<std::string> loadable;
  // Called while the load runs, for tests that look at the load from inside.
  std::function<void(int32_t pass)> onProgress;
  std::function<void(const std::string &path)> onLoadAnimation;
  std::vector<Pass> passes;
  std::map<int32_t, int32_t> reports;
  std::map<int32_t, uint32_t> lastPosition;
  std::map<int32_t, uint32_t> lastRange;
  int32_t ends = 0;
  std::vector<std::string> animationRequests;
  std::vector<std::string> soundRequests;
  int32_t releasedAnimations = 0;
  int32_t releasedSounds = 0;
  std::vector<std::string> spriteRequests;
  // References taken and given back, by handle.
  std::map<Sprite *, int32_t> liveSprites;
  std::map<Sprite *, int32_t> freedSprites;
  int32_t combined = 0;
  uintptr_t handles = 0;
};

// Mounts a copy of tests/fixtures/gamesets as the data of a fresh root, so
// that each test loads game sets by their game names and may add files.
class Game_Set_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(QV_FIXTURES_DIR "/gamesets", root.path / "data.pmp", std::filesystem::copy_options::recursive);
    ASSERT_EQ(Game_file_manager::Start(root.Wide()), Game_file_manager::MOUNTED);
  }
  void TearDown() override {
    Game_Set::Unload();
    // The default status outlives game sets; the next test starts as the
    // program does.
    Game_Set::Default_Diplomatic_Status = 0;
    Game_Set::Set_Services(nullptr);
    Delete_Game_File_Manager();
  }

  // A game-set file of the copy, by its path below the root folder.
  void Write_Game_Set_File(const std::string &name, const std::string &text) const {
    root.Write("data.pmp/Quellvane Game Set/" + name, text);
  }
  static std::string Path(const std::string &name) { return Game_Set::Get_Root_Folder() + name; }
  // Unloads the current set and lays the demo's game set over the copy;
  // its root then loads as Path("Demo.gsf").
  void Use_Demo_Game_Set() const {
    Game_Set::Unload();
    std::filesystem::copy(QV_FIXTURES_DIR "/../../data/Quellvane Game Set", root.path / "data.pmp/Quellvane Game Set",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }

  Temp_Directory root;
  // Installed by the tests that need it; outlives the game set of a test.
  Fake_Game_Set_Services services;
};
