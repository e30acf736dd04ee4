#pragma once

#include "platform/Net_Types.h"

#include <cstdint>
#include <string>

// Told by the joining machine's pump about the hosts its enumeration finds.
class CDPHostEnumCallback {
 public:
  virtual ~CDPHostEnumCallback() = default;
  // A host answered for the first time.
  virtual void OnHostFound(int32_t key, const std::wstring &sessionName, const platform::Net_Guid &instance) = 0;
  // A listed host answered again; the player counts are those of its first answer.
  virtual void OnHostInfo(int32_t key, uint32_t latencyMilliseconds, uint32_t players, uint32_t maximumPlayers) = 0;
  virtual void OnHostsCleared() = 0;
  // A listed host made room for a newcomer in the bounded list; its key
  // names nothing from now on. The newcomer's OnHostFound follows at once.
  virtual void OnHostLost(int32_t key) = 0;
  // Whether the player has the host's row in hand (selected, or under the
  // pointer): the bounded list never drops it to make room.
  virtual bool Is_Host_Chosen(int32_t key) const {
    static_cast<void>(key);
    return false;
  }
  // The search's queries cannot be sent to the address, for the reason
  // (the system's words); other targets of the search go on. A listener
  // with no player to tell may pass it over.
  virtual void OnEnumerationFailed(const std::string &address, const std::string &reason) {
    static_cast<void>(address);
    static_cast<void>(reason);
  }
};
