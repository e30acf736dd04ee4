#pragma once

#include "sound/Channel_Voice.h"

#include <cstdint>
#include <memory>

// One place a sound plays in; the stream slot is one more of them.
struct Sound_Channel {
  explicit Sound_Channel(int32_t index) : index(index) {}

  std::unique_ptr<Channel_Voice> voice;
  const int32_t index;
};
