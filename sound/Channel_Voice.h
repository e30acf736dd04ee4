#pragma once

#include "core/Vec3.h"

#include <memory>

class Base_Sound_Buffer;
class Sound_Handle;
class Streaming_Sound_Buffer;
class Voice_Record;

// One sound the device plays: its buffer (or, in the stream slot, its
// stream), the handle it plays and the request it came from. Destroying it
// destroys the request's Voice_Record.
struct Channel_Voice {
  Channel_Voice(std::unique_ptr<Base_Sound_Buffer> buffer, std::unique_ptr<Streaming_Sound_Buffer> stream,
                const Sound_Handle *handle, std::unique_ptr<Voice_Record> record);
  ~Channel_Voice();
  Channel_Voice(const Channel_Voice &) = delete;
  Channel_Voice &operator=(const Channel_Voice &) = delete;

  // Where a placed sound is; the buffer reads it through a pointer.
  Vec3<float> position{-1.0f, -1.0f, -1.0f};
  std::unique_ptr<Base_Sound_Buffer> buffer;
  std::unique_ptr<Streaming_Sound_Buffer> stream;
  const Sound_Handle *handle = nullptr;
  std::unique_ptr<Voice_Record> record;
};
