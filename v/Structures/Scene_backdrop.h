#pragma once

#include "core/Vec2.h"

#include <cstdint>
#include <string>

class Display_system;
class Rasteriser_driver;
class Sprite_manager;
struct Sprite;

// The picture a scene is drawn over, stretched across the viewport: the
// start-up screen, the minimap's and the model panels' backgrounds. It holds
// one reference to a sprite of the display's sprite manager, given back when
// the picture changes and when the backdrop goes; the sprite manager must
// outlive it.
class Scene_backdrop {
 public:
  Scene_backdrop() = default;
  ~Scene_backdrop();
  Scene_backdrop(const Scene_backdrop &) = delete;
  Scene_backdrop &operator=(const Scene_backdrop &) = delete;

  // When size is given it becomes the picture's width and height, (0, 0)
  // when the file does not load. With a display the picture then replaces
  // the backdrop, loaded with argument as its first page setting; an empty
  // name or a file that does not load leaves no backdrop.
  void Load(Display_system *display, const std::string &name, Vec2<float> *size, int32_t argument);
  // Replaces the backdrop with the sprite (none for null), taking one
  // reference of its own; the sprite comes from the display's manager.
  void Set_Sprite(Display_system &display, Sprite *sprite);
  // Stretched over the driver's viewport, behind nothing; nothing without
  // a backdrop.
  void Draw(Rasteriser_driver &driver) const;

  const Sprite *Get() const { return sprite; }

 private:
  void Release();

  // Where the sprite came from, to give it back there.
  Sprite_manager *manager = nullptr;
  Sprite *sprite = nullptr;
};
