#pragma once

#include "core/Vec3.h"
#include "v/Structures/Directional.h"

#include <cstdint>

class Network_Packet;

// The part of a client object that has a place in the world: its position
// and heading as the server sent them, and the hooks through which a
// replica's body takes a new place while it plays back a move.
class Client_Spatial {
 public:
  static constexpr int32_t CLIENT_SPATIAL_ID = 1011;

  virtual ~Client_Spatial() = default;
  virtual Vec3<float> Position() const { return place; }
  float Pitch() const { return orientation.pitch; }
  float Heading() const { return orientation.heading; }

  // A 12-byte position, then the 16-bit heading code; false when the
  // packet ends first, leaving the place as it was.
  bool Read_Creation_State(Network_Packet &packet);
  void Set_Place(const Vec3<float> &at) { place = at; }
  void Set_Heading(float pitch, float heading);
  void Set_Heading_Code(uint16_t code) { orientation.Unpack_Angles(code); }

  // A body may refuse a place (it cannot stand there); tileChanged tells
  // that it stands on another tile now.
  virtual bool Accept_Position(const Vec3<float> &, bool &tileChanged) {
    tileChanged = false;
    return true;
  }
  virtual void Refresh_Sight_Area() {}
  // The walk's animation for a speed in units a second; stopped when the
  // moves run out.
  virtual void Update_Movement_Animation(float) {}
  virtual void Stop_Movement_Animation() {}

 private:
  Vec3<float> place{};
  Directional orientation;
};
