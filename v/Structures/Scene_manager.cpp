#include "v/Structures/Scene_manager.h"

#include "v/Structures/Camera.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager_landscape.h"
#include "v/Structures/Scene_pass.h"
#include "v/Structures/Scene_root.h"
#include "v/Structures/Viewport.h"

namespace {

// The scene's own light before anything else lights it: white.
constexpr Colour SCENE_LIGHT{0x00FFFFFFu};

}  // namespace

Scene_manager::Scene_manager(const Engine_options &options, const uint32_t drawParticles)
    : root(std::make_unique<Scene_root>(options, SCENE_LIGHT)), drawParticles(drawParticles) {}

Scene_manager::~Scene_manager() = default;

void Scene_manager::Add_Renderable(Renderable &renderable) {
  root->add_child(&renderable);
  renderable.on_added_to_scene();
}

void Scene_manager::Remove_Renderable(Renderable &renderable) {
  if (Hierarchy *const parent = renderable.Parent()) {
    parent->remove_child(&renderable);
  }
  renderable.on_removed_from_scene();
}

bool Scene_manager::Attach_Landscape(std::unique_ptr<Scene_manager_landscape> newLandscape) {
  if (newLandscape == nullptr) {
    return false;
  }
  landscape = std::move(newLandscape);
  return true;
}

std::unique_ptr<Scene_manager_landscape> Scene_manager::Detach_Landscape() { return std::move(landscape); }

float Scene_manager::Height_At(const float x, const float z) const {
  return landscape != nullptr ? landscape->Height_At(true, x, z) : 0.0f;
}

bool Scene_manager::Pick(const float screenX, const float screenY, float (&point)[3], const Camera &camera) const {
  Vec3<float> hit;
  if (landscape == nullptr ||
      !landscape->Ray_Pick_Through_Camera(screenX, screenY, camera, camera.Aspect_Ratio(), hit)) {
    return false;
  }
  point[0] = hit.x;
  point[1] = hit.y;
  point[2] = hit.z;
  return true;
}

void Scene_manager::Render(const uint32_t time, Viewport &viewport, const uint32_t tag) {
  Scene_pass::Run(*root, time, viewport, tag);
}
