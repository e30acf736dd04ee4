#pragma once

#include "core/Vec2.h"
#include "v/Structures/Scene_backdrop.h"

#include <cstdint>
#include <memory>
#include <string>

class Camera;
class Engine_options;
class Game_interface;
class Ground_scene_node;
class Renderable;
class Scene_manager_landscape;
class Scene_root;
class Sky;
struct Sprite;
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

  // Under the landscape node when the scene has one, else under the root.
  void Add_Renderable(Renderable &renderable);
  // The renderable must hang in this scene.
  void Remove_Renderable(Renderable &renderable);

  // The scene stands on the landscape from now on, borrowed (its owner
  // detaches it before it goes): its node joins the root and renderables
  // added later hang under it. False for none. A landscape attached before
  // is detached first.
  bool Attach_Landscape(Scene_manager_landscape *landscape);
  // The landscape node goes; the renderables under it move to the root.
  void Detach_Landscape();
  Scene_manager_landscape *Get_Landscape() const { return landscape; }
  // Null without a landscape.
  Ground_scene_node *Landscape_Node() const { return landscapeNode; }

  // The landscape height at (x, z), lake surfaces included; 0 where there
  // is no landscape.
  float Height_At(float x, float z) const;
  // The landscape point under a screen point (-1 to 1, y up) seen through
  // the camera at its last aspect ratio; false without a landscape.
  bool Pick(float screenX, float screenY, float (&point)[3], const Camera &camera) const;

  // When size is given it becomes the picture's width and height, (0, 0)
  // when it does not load. Once the facade has a display the picture
  // replaces the backdrop the scene is drawn over; an empty name clears it.
  void Load_Backdrop(const std::string &name, Vec2<float> *size, int32_t argument);
  // The backdrop becomes the sprite of the display's sprite manager (none
  // for null), the scene holding a reference of its own.
  void Set_Backdrop_Sprite(Sprite *sprite);
  const Sprite *Backdrop() const { return backdrop.Get(); }

  // Lights the scene by the sky of the folder (its name ending in a
  // separator), made on first use; nothing before the facade has a display.
  void Load_Sky(const std::string &folder);

  // One pass of the scene through the viewport, over its backdrop.
  void Render(uint32_t time, Viewport &viewport, uint32_t tag);

  Scene_root &Root() { return *root; }
  // Set by the facade when a viewport onto the scene is made.
  void Set_Owner(Game_interface *facade) { owner = facade; }
  Game_interface *Owner() const { return owner; }
  uint32_t Draws_Particles() const { return drawParticles; }

 private:
  Game_interface *owner = nullptr;
  // Given back to the display's sprite manager, which outlives the scene.
  Scene_backdrop backdrop;
  // After the backdrop and before the root, which points at it.
  std::unique_ptr<Sky> sky;
  Scene_manager_landscape *landscape = nullptr;
  std::unique_ptr<Scene_root> root;
  // A child of the root, which owns it.
  Ground_scene_node *landscapeNode = nullptr;
  uint32_t drawParticles;
};
