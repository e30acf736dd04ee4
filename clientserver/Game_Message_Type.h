#pragma once

#include <cstdint>

// The first byte of a game message: what it is, and so how it goes on.
// One list for both directions; a few types travel both ways.
enum Game_Message_Type : uint8_t {
  MESSAGE_OBJECT_DELETED = 6,
  MESSAGE_OBJECT_CREATED = 16,
  MESSAGE_NEW_HOLDER = 17,
  MESSAGE_SERVER_TICK = 24,
  MESSAGE_FASTER = 128,
  MESSAGE_SLOWER = 129,
  MESSAGE_SPEED = 130,
  MESSAGE_PAUSE_REQUEST = 142,
  MESSAGE_RESUME_REQUEST = 143,
  MESSAGE_PAUSED = 144,
  MESSAGE_RESUMED = 145,
  MESSAGE_UNLOCK_CLOCK = 154,
  MESSAGE_LOCK_CLOCK = 155,
  MESSAGE_SERVER_CLOCK = 158,
  MESSAGE_UNLOCK_CLOCK_FULLY = 226,
};
