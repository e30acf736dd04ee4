#pragma once

#include "v/Structures/Emulated_renderable.h"

#include <cstdint>

// The animated body of a server object, as the game set's tasks and
// triggers drive and read it. The object kinds with a body give it; see
// Server_Side_Object::Body.
class Server_Body {
 public:
  // Animation states: what every object plays by default, its idle
  // animation, and none yet.
  static constexpr uint8_t STATE_DEFAULT = 0;
  static constexpr uint8_t STATE_IDLE = 1;
  static constexpr uint8_t STATE_NONE = 255;

  // The body's animation as it plays, where the body was placed last.
  virtual const Emulated_renderable &Model() const = 0;
  // The tag of the animation the body plays.
  virtual uint8_t Animation_State() const = 0;
  virtual void Play_Animation(uint8_t state, bool loop) = 0;
  // As Play_Animation, paced so that one cycle lasts the given time.
  virtual void Play_Animation_For_Duration(uint8_t state, float seconds, bool loop) = 0;
  // Holds the animation at a fraction of its length.
  virtual void Hold_Animation_At(float fraction) = 0;
  // Animation milliseconds per world millisecond.
  virtual void Set_Animation_Speed(float speed) = 0;
  // The current animation again, unchanged, for replicas that need it.
  virtual void Resend_Animation() const = 0;

 protected:
  ~Server_Body() = default;
};
