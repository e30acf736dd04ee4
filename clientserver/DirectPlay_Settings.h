#pragma once

#include "platform/Net_Server_Limits.h"
#include "platform/Net_Types.h"

#include <cstdint>
#include <functional>
#include <string>

// What the application tells its session object when it makes one.
struct DirectPlay_Settings {
  static constexpr uint16_t DEFAULT_PORT = 2301;

  // The session port: the host listens there (0 takes a free one), a
  // joining machine looks for hosts and connects there.
  uint16_t port = DEFAULT_PORT;
  // Hosting only: the IPv4 address to listen on; empty for every interface.
  std::string bindAddress;
  // The program's network version; a host admits only its own.
  int32_t versionMajor = -1;
  int32_t versionMinor = -1;
  // The active player profile's GUID.
  platform::Net_Guid profileGuid{};
  // Hosting only: the refusal shown to a player of another version, with up
  // to two "%d" that take the host's version numbers.
  std::wstring incompatibleVersionsText = L"Incompatible versions: the host runs version %d.%d.";
  // Hosting only: what joining and joined machines may cost the host before
  // they are turned away or dropped (the defaults suit a full session).
  platform::Net_Server_Limits hostLimits;
  // Milliseconds for the keep-alive and progress rhythms; unset, the system
  // clock. Only differences count, so the value may wrap.
  std::function<uint32_t()> tickCount;
};

// The settings' clock, or the system's.
uint32_t DirectPlay_Tick_Count(const DirectPlay_Settings &settings);
