#pragma once

#include "core/Vec3.h"
#include "clientserver/Client_Directional.h"
#include "clientserver/Client_Positional.h"
#include "v/Structures/Spatial.h"

#include <cstdint>

class Network_Packet;

// The part of a client object that has a place in the world: its position
// and heading as the server sent them, and the hooks through which a
// replica's body takes a new place while it plays back a move. A drawn
// body shares the place and heading with its model.
class Client_Spatial : public Spatial, public Client_Positional, public Client_Directional {
 public:
  static constexpr int32_t CLIENT_SPATIAL_ID = 1011;

  // The most derived class builds the shared base again with the same id.
  explicit Client_Spatial(int32_t networkId);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // Position (always set), then heading.
  bool Read_Creation_State(Network_Packet &packet) override;
  // Position (set when it differs), then heading.
  bool Handle_Message_80(Network_Packet &packet) override;
  bool Handle_State_Update(Network_Packet &packet, uint8_t type) override;

  // Where the object is; a body answers the point it is aimed at.
  virtual Vec3<float> Position() const { return position; }
  bool Place_In_World(Vec3<float> &at) const override {
    at = Position();
    return true;
  }
  void Set_Down_At(const Vec3<float> &at) override {
    bool tileChanged = false;
    if (Accept_Position(at, tileChanged)) {
      Set_Place(at);
    }
  }
  bool Facing_In_World(float &pitchNow, float &headingNow) const override {
    pitchNow = Pitch();
    headingNow = Heading();
    return true;
  }
  float Pitch() const { return pitch; }
  float Heading() const { return heading; }

  void Set_Place(const Vec3<float> &at) { set_position(at, 1); }
  void Set_Heading(const float newPitch, const float newHeading) {
    pitch = newPitch;
    heading = newHeading;
  }
  void Set_Heading_Code(uint16_t code) { Unpack_Angles(code); }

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
};
