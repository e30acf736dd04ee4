#pragma once

#include "core/Vec3.h"

#include <cstdint>
#include <string>

class Client_Landscape;
class Landscape;

// The minimap the Client owns, as the client side of the game drives it:
// built for the map when the level starts, shown and hidden with the
// interface, repainted every frame and given the marks the server's scripts
// put on it. The in-game interface supplies the one implementation; the
// subsystems below it reach the minimap through this.
class Client_Minimap {
 public:
  // Display flags: which objects the picture shows.
  static constexpr uint8_t SHOW_ECONOMIC = 1;
  static constexpr uint8_t SHOW_MILITARY = 2;
  static constexpr uint8_t SHOW_RESOURCES = 4;
  static constexpr uint8_t SHOW_ALL = SHOW_ECONOMIC | SHOW_MILITARY | SHOW_RESOURCES;
  // The model of the arrow that stands for the game camera.
  static constexpr const char *ARROW_MODEL = "Interface\\Mini_Map_Arrow4.mesh3";

  virtual ~Client_Minimap() = default;

  // For a map of width x height playable tiles; picture is the map's
  // minimap picture (empty: the interface's default one) and arrowModel the
  // model of the camera arrow.
  virtual void Build(int32_t width, int32_t height, const std::string &arrowModel, const std::string &picture) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Every frame: the picture follows what the local player sees.
  virtual void Update(const Landscape &ground, Client_Landscape &tiles) = 0;
  // The whole picture is painted again at the next update (a change of
  // what the player sees everywhere at once).
  virtual void Set_Needs_Refresh(bool refresh) = 0;
  // The layers shown (SHOW_ECONOMIC, SHOW_MILITARY, SHOW_RESOURCES); a
  // change repaints the whole picture at the next update.
  virtual void Set_Display_Flags(uint8_t flags) = 0;
  virtual uint8_t Display_Flags() const = 0;
  // A dot blinking at the position until duration seconds of client time
  // have passed.
  virtual void Add_Blinking_Dot(uint32_t colour, const Vec3<float> &position, float duration) = 0;
  // A circle shrinking onto the position once every period seconds, count
  // times over.
  virtual void Add_Collapsing_Circle(uint32_t colour, const Vec3<float> &position, float period, float count) = 0;
  // The next of the last four dot positions (x, z), newest first, round
  // again after the oldest; false before any dot was added.
  virtual bool Next_Event_Position(float &x, float &z) = 0;
};
