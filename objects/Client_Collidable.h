#pragma once

#include "clientserver/Client_Spatial.h"
#include "orders/Timed_Move.h"

#include <cstdint>
#include <deque>
#include <optional>

class Collidable_Roster;
class Network_Packet;

// The replica's side of a body's timed moves: it plays back the moves the
// server announces (messages 215 and 216) against the client's own clock,
// cutting what it had queued where a newer move starts earlier. Heading
// updates and animations that come while it walks wait until the walk
// ends, so that the walk does not overwrite them.
class Client_Collidable : public Client_Spatial {
 public:
  static constexpr int32_t CLIENT_COLLIDABLE_ID = 1029;
  static constexpr uint8_t MESSAGE_STRAIGHT_MOVE = 215;
  static constexpr uint8_t MESSAGE_ARC_MOVE = 216;

  // An animation the server asked for while the replica walked.
  struct Pending_Animation {
    uint8_t state = 0;
    int32_t appearanceTag = -1;
    uint32_t startMilliseconds = 0;
    float speed = 1.0f;
    float holdFraction = 0.0f;
    uint8_t holdPercentage = 0;
    uint32_t offsetMilliseconds = 0;
    bool restart = false;
    bool playOnce = false;
    bool hold = false;
  };

  // Joins the running client level's collidables, which it updates every
  // frame. The most derived class builds the shared base again with the
  // same id.
  explicit Client_Collidable(int32_t networkId);
  ~Client_Collidable() override;
  Client_Collidable(const Client_Collidable &) = delete;
  Client_Collidable &operator=(const Client_Collidable &) = delete;

  // A move message of the type; false when the packet ends inside it.
  bool Read_Move_Message(Network_Packet &packet, uint8_t type);
  void Update(float clientTime);
  // A heading update (its 16-bit code) waits while it was sent for after
  // the current move's end; else it applies at once. False when the packet
  // ends first.
  bool Defer_Heading(Network_Packet &packet);
  // True when the animation waits for the walk to end; false when nothing
  // walks and the caller starts it now.
  bool Set_Pending_Animation(const Pending_Animation &animation);
  // Stops walking, then applies what waited for that.
  void Clear_Moves();

  // Null while the replica rests.
  const Timed_Move *Current_Move() const { return current ? &*current : nullptr; }
  const std::deque<Timed_Move> &Queued_Moves() const { return queue; }
  bool Floats_On_Water() const { return floatsOnWater; }
  void Set_Floats_On_Water(bool floats) { floatsOnWater = floats; }
  // The level went before its replicas.
  void Forget_Level() { level = nullptr; }

 protected:
  virtual void Apply_Animation_State(const Pending_Animation &) {}

 private:
  void Queue_Move(const Timed_Move &move);
  void Cut_Queue_At(float time);
  void Apply_Position(Vec2<float> point, float fraction);

  Collidable_Roster *level = nullptr;
  std::optional<Timed_Move> current;
  std::deque<Timed_Move> queue;
  std::optional<Vec2<float>> deferredHeading;
  std::optional<Pending_Animation> pendingAnimation;
  bool floatsOnWater = false;
  // The last direction walked and the heading it gives.
  Vec2<float> facedDirection{0.0f, 0.0f};
  float facing = 0.0f;
};
