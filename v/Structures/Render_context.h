#pragma once

#include "v/Rasteriser/DirectX_8/Colour.h"

#include <cstdint>

class Animation;
class Camera;
class Ground_scene_node;
class Lighting;
class Rasteriser_driver;
class Scene_Viewer;
class Sky;
class Viewport;
struct Atmosphere;
namespace Particle_system {
class Manager;
}

// What one scene pass hands down the tree. Pointers are borrowed for the
// pass; nodes that change a field for their subtree put it back after.
struct Render_context {
  // Since the previous pass of the same scene; 0 on its first.
  float seconds = 0.0f;
  // Of the frame being drawn, in milliseconds.
  uint32_t time = 0;
  Viewport *viewport = nullptr;
  Rasteriser_driver *driver = nullptr;
  // Its stacks carry the world matrices.
  Camera *camera = nullptr;
  const Lighting *lighting = nullptr;
  Sky *sky = nullptr;
  const Atmosphere *atmosphere = nullptr;
  // Whose eyes the scene is drawn through; null for no one in particular.
  Scene_Viewer *viewer = nullptr;
  // Set while a landscape draws its children.
  Ground_scene_node *landscapeNode = nullptr;
  // Set while the sky box waits for the scene's ground: drawn behind the
  // opaque ground, it shades only the pixels the ground left uncovered.
  uint8_t skyPending = 0;
  Colour tint{0x00FFFFFFu};
  Particle_system::Manager *particleManager = nullptr;
  float halfViewportWidth = 0.0f;
  float halfViewportHeight = 0.0f;
  float viewportLeft = 0.0f;
  float viewportTop = 0.0f;
  // 0 when levels of detail are off.
  float levelOfDetailFactor = 0.0f;
  // The facade's frame counter.
  uint32_t passTag = 0;
  // Of the renderable being drawn.
  const Animation *animation = nullptr;
  uint32_t animationTime = 0;
  uint32_t animationLength = 0;
  uint32_t playOnce = 0;
  uint32_t parameterFlag = 0;
  uint8_t animationParameter = 0;
  uint32_t meshVariant = 0;
  // The mesh draw clears it when the mesh lies outside the view.
  uint32_t drawChildren = 1;
};
