/*
 * Joins a scene's node tree to the things it borrows: renderables, a landscape, and the display
 * and driver reached through the owner. Attaching a landscape puts its node under the root, and
 * later renderables hang there until Detach_Landscape moves them back up. Height and pick queries
 * go to the landscape itself, not to its node. Backdrop and sky changes need an owner with a
 * display, so Set_Owner has to come first. Render draws the backdrop and then hands the root to
 * Scene_pass.
 */
#include "v/Structures/Scene_manager.h"

#include "v/Rasteriser/DirectX_8/Display_system.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Sky.h"
#include "v/Structures/Camera.h"
#include "v/Structures/Ground_scene_node.h"
#include "v/Structures/Renderable.h"
#include "v/Structures/Scene_manager_landscape.h"
#include "v/Structures/Scene_pass.h"
#include "v/Structures/Scene_root.h"
#include "v/Structures/Viewport.h"

#include <vector>

namespace {

// The scene's own light before anything else lights it: white.
constexpr Colour SCENE_LIGHT{0x00FFFFFFu};
// A loaded sky starts lit from above one corner until its folder says
// otherwise.
constexpr Colour SKY_SECOND_COLOUR{0x000000FFu};
constexpr Colour SKY_FIRST_COLOUR{0x00FFFFFFu};

}  // namespace

Scene_manager::Scene_manager(const Engine_options &options, const uint32_t drawParticles)
    : root(std::make_unique<Scene_root>(options, SCENE_LIGHT)), drawParticles(drawParticles) {}

// The landscape's node goes while the root still lives; the root's own destructor then lets go of
// the renderables moved up to it.
Scene_manager::~Scene_manager() { Detach_Landscape(); }

void Scene_manager::Add_Renderable(Renderable &renderable) {
  Hierarchy &parent = landscapeNode != nullptr ? static_cast<Hierarchy &>(*landscapeNode) : *root;
  parent.add_child(&renderable);
  renderable.on_added_to_scene();
}

void Scene_manager::Remove_Renderable(Renderable &renderable) {
  if (Hierarchy *const parent = renderable.Parent()) {
    parent->remove_child(&renderable);
  }
  renderable.on_removed_from_scene();
}

bool Scene_manager::Attach_Landscape(Scene_manager_landscape *const newLandscape) {
  if (newLandscape == nullptr) {
    return false;
  }
  Detach_Landscape();
  landscape = newLandscape;
  std::unique_ptr<Ground_scene_node> node = landscape->Make_Scene_Node();
  landscapeNode = node.get();
  // Scene_pass reads this pointer: while it is set, the sky box is held back for the ground
  // instead of being drawn first.
  root->ground = landscapeNode;
  root->add_child(node.release());
  return true;
}

void Scene_manager::Detach_Landscape() {
  if (landscapeNode != nullptr) {
    // Renderables belong to their objects, which may outlive the landscape.
    const std::vector<Hierarchy *> children(landscapeNode->Children().begin(), landscapeNode->Children().end());
    for (Hierarchy *const child : children) {
      // Children of other kinds stay under the node.
      if (child->Get_Kind() == Hierarchy::RENDERABLE) {
        landscapeNode->remove_child(child);
        root->add_child(child);
      }
    }
    // Taken out of the root before the delete, so the root never lists a dead node.
    root->remove_child(landscapeNode);
    root->ground = nullptr;
    delete landscapeNode;
    landscapeNode = nullptr;
  }
  landscape = nullptr;
}

float Scene_manager::Height_At(const float x, const float z) const {
  return landscape != nullptr ? landscape->Height_At(true, x, z) : 0.0f;
}

bool Scene_manager::Pick(const float screenX, const float screenY, float (&point)[3], const Camera &camera) const {
  Vec3<float> hit;
  // The point is written only on a hit; on false the caller's values stay as they were.
  if (landscape == nullptr ||
      !landscape->Ray_Pick_Through_Camera(screenX, screenY, camera, camera.Aspect_Ratio(), hit)) {
    return false;
  }
  point[0] = hit.x;
  point[1] = hit.y;
  point[2] = hit.z;
  return true;
}

void Scene_manager::Load_Backdrop(const std::string &name, Vec2<float> *const size, const int32_t argument) {
  backdrop.Load(owner != nullptr ? owner->Display() : nullptr, name, size, argument);
}

void Scene_manager::Set_Backdrop_Sprite(Sprite *const sprite) {
  if (owner != nullptr && owner->Display() != nullptr) {
    backdrop.Set_Sprite(*owner->Display(), sprite);
  }
}

void Scene_manager::Load_Sky(const std::string &folder) {
  if (owner == nullptr || owner->Display() == nullptr) {
    return;
  }
  if (sky == nullptr) {
    // Made once and then kept, so the root's pointer stays good while later calls load other
    // folders into the same sky.
    sky = std::make_unique<Sky>(SKY_SECOND_COLOUR, Vec3<float>{1.0f, 1.0f, 1.0f}, SKY_FIRST_COLOUR);
    root->sky = sky.get();
  }
  sky->Load(owner->Display()->Materials(), folder);
}

void Scene_manager::Render(const uint32_t time, Viewport &viewport, const uint32_t tag) {
  if (owner != nullptr && owner->Driver() != nullptr) {
    backdrop.Draw(*owner->Driver());
  }
  Particle_system::Manager *const particles =
      drawParticles != 0 && owner != nullptr ? &owner->Particle_manager() : nullptr;
  Scene_pass::Run(*root, time, viewport, tag, particles);
}
