#pragma once

#include <cstdint>
#include <memory>

class Engine_options;
class Game_interface;
class Renderable;
class Scene_root;
class Viewport;

// One scene: the root of its node tree, drawn through every viewport that
// looks at it. Renderables belong to their game objects; the scene only
// hangs them in its tree.
class Scene_manager {
 public:
  // With drawParticles non-zero the pass also runs the facade's particles.
  Scene_manager(const Engine_options &options, uint32_t drawParticles);
  ~Scene_manager();
  Scene_manager(const Scene_manager &) = delete;
  Scene_manager &operator=(const Scene_manager &) = delete;

  void Add_Renderable(Renderable &renderable);
  // The renderable must hang in this scene.
  void Remove_Renderable(Renderable &renderable);

  // The landscape height at (x, z); 0 where there is no landscape.
  float Height_At(float x, float z) const;
  // The landscape point under a screen point (-1 to 1, y up); false
  // without a landscape.
  bool Pick(float screenX, float screenY, float (&point)[3]) const;

  // One pass of the scene through the viewport.
  void Render(uint32_t time, Viewport &viewport, uint32_t tag);

  Scene_root &Root() { return *root; }
  // Set by the facade when a viewport onto the scene is made.
  void Set_Owner(Game_interface *facade) { owner = facade; }
  Game_interface *Owner() const { return owner; }
  uint32_t Draws_Particles() const { return drawParticles; }

 private:
  Game_interface *owner = nullptr;
  std::unique_ptr<Scene_root> root;
  uint32_t drawParticles;
};
