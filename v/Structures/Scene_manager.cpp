#include "v/Structures/Scene_manager.h"

#include "v/Structures/Renderable.h"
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

float Scene_manager::Height_At(float, float) const { return 0.0f; }

bool Scene_manager::Pick(float, float, float (&)[3]) const { return false; }

void Scene_manager::Render(const uint32_t time, Viewport &viewport, const uint32_t tag) {
  Scene_pass::Run(*root, time, viewport, tag);
}
