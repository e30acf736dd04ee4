#pragma once

#include "v/Structures/Atmosphere.h"
#include "v/Structures/Lighting.h"
#include "v/Structures/Ordered_scene_node.h"

#include <cstdint>

class Engine_options;
class Ground_scene_node;
class Scene_Viewer;
class Sky;

// The top of a scene: what every node of it shares. Renderables belong to
// their game objects, so destroying the root only detaches them; every
// other node below it goes with it.
class Scene_root : public Ordered_scene_node {
 public:
  Scene_root(const Engine_options &options, Colour lightColour);
  ~Scene_root() override;

  // The seconds since the previous pass (0 on the first), remembering now.
  float Seconds_Since_Last_Pass(uint32_t now);

  Default_lighting lighting;
  // Not owned; set when the scene gets its sky.
  Sky *sky = nullptr;
  // The player whose eyes the scene is drawn through: the client's local
  // player. Not owned; null draws it for no one in particular.
  Scene_Viewer *viewer = nullptr;
  Atmosphere atmosphere;
  // The landscape's node among the children while the scene has one.
  Ground_scene_node *ground = nullptr;

 private:
  // Takes every renderable out of the subtree below the node.
  static void Detach_Renderables(Hierarchy &node);

  uint32_t previousPassTime = 0;
  bool firstPass = true;
};
