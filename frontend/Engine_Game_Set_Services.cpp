#include "frontend/Engine_Game_Set_Services.h"

#include "gameset/Animation_Extents.h"
#include "gameset/Game_Set.h"
#include "platform/Tick_Count.h"
#include "sound/Sound_Manager.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Structures/Mesh.h"

namespace {

// The far corner of the model's mesh box in x and z.
bool Mesh_Extents(const Animation_resource *animation, float &greatestX, float &greatestZ) {
  if (animation->bundle == nullptr || animation->bundle->mesh == nullptr || animation->bundle->mesh->mesh == nullptr) {
    return false;
  }
  const Box &box = animation->bundle->mesh->mesh->box;
  greatestX = box.corner.x + box.size.x;
  greatestZ = box.corner.z + box.size.z;
  return true;
}

}  // namespace

Engine_Game_Set_Services::Engine_Game_Set_Services(const bool highQualityAnimations, const uint32_t sizeClass)
    : animations(meshes, highQualityAnimations), textureSizeClass(sizeClass) {
  animations.Register_Start_Up_Tags();
}

Engine_Game_Set_Services::~Engine_Game_Set_Services() {
  if (installed && Game_Set::Get_Services() == this) {
    Game_Set::Set_Services(nullptr);
    Animation_Extents::Read = nullptr;
  }
}

void Engine_Game_Set_Services::Install() {
  Game_Set::Set_Services(this);
  Animation_Extents::Read = Mesh_Extents;
  installed = true;
}

Animation_resource *Engine_Game_Set_Services::Load_Animation(const std::string &path,
                                                             const std::string &textureFolder) {
  Animation_resource *const animation = animations.Load(path, textureFolder, textureSizeClass);
  if (animation == nullptr) {
    std::string reason = animations.Get_Error();
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) {
      reason.pop_back();
    }
    failedLoads.push_back({path, reason});
  }
  return animation;
}

void Engine_Game_Set_Services::Release_Animation(Animation_resource *animation) { animations.Release(animation); }

Animation_resource *Engine_Game_Set_Services::Combine_Animations(Animation_resource *first,
                                                                 Animation_resource *second) {
  if (first == nullptr || second == nullptr) {
    return first != nullptr ? first : second;
  }
  Animation_resource *const combined = animations.Combine(first, second);
  animations.Release(first);
  animations.Release(second);
  return combined;
}

Sound_Handle *Engine_Game_Set_Services::Get_Sound_Handle(const std::string &path) {
  Sound_Manager *const manager = Sound_Manager::Instance();
  return manager == nullptr ? nullptr : manager->Get_Sound_Handle(path);
}

// A handle exists only while the manager that gave it out is installed.
void Engine_Game_Set_Services::Release_Sound(Sound_Handle *sound) {
  Sound_Manager *const manager = Sound_Manager::Instance();
  if (sound != nullptr && manager != nullptr) {
    manager->Release_Sound_Handle(*sound);
  }
}

uint32_t Engine_Game_Set_Services::Attachment_Tag_Id(const std::string &name) { return animations.Tag_Id(name); }

void Engine_Game_Set_Services::Begin_Pass(int32_t, const char *, uint32_t) {
  if (redrawNow) {
    redrawNow();
  }
  lastRedraw = platform::GetTickCount();
}

void Engine_Game_Set_Services::Report_Progress(int32_t, uint32_t, uint32_t) {
  const uint32_t now = platform::GetTickCount();
  if (now - lastRedraw <= REDRAW_INTERVAL_MS) {
    return;
  }
  lastRedraw = now;
  if (redrawNow) {
    redrawNow();
  }
}

Sprite *Engine_Game_Set_Services::Load_Sprite(const std::string &fileName) {
  return gameInterface != nullptr ? gameInterface->Load_Sprite_Default(fileName) : nullptr;
}

void Engine_Game_Set_Services::Free_Sprite(Sprite *sprite) {
  if (gameInterface != nullptr) {
    gameInterface->Free_Sprite(sprite);
  }
}
