#pragma once

#include "core/Log_Stream.h"

#include <cstdint>

// The program's fixed set of log channels, made before main runs and
// destroyed at exit. The first LOG_NAMED_CHANNEL_COUNT are each meant for a
// log file; none of them writes one.
constexpr int32_t LOG_CHANNEL_COUNT = 46;
constexpr int32_t LOG_NAMED_CHANNEL_COUNT = 20;

// The channel of that index, null outside 0 .. LOG_CHANNEL_COUNT - 1.
const Log_Stream *Log_Channel(int32_t channel);

// The log file name paired with a channel, null for the unnamed ones.
const char *Log_Channel_File_Name(int32_t channel);
