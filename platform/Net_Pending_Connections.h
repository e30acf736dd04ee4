#pragma once

#include "platform/Net_Server_Limits.h"

#include <asio.hpp>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace platform {

class Net_Connection;

// The host's connections still in their opening exchange, held within the
// session's limits: how many, how many from one address, and how many bytes
// their unfinished opening records hold in all. A real joiner sends its
// request within a round trip of connecting, so when the places are taken
// the newcomer is kept and the one that has waited longest gives way:
// machines that connect and stay silent cannot keep a player out. Transport
// thread only.
class Net_Pending_Connections {
 public:
  explicit Net_Pending_Connections(const Net_Server_Limits &limits) : limits(limits) {}

  // Keeps the connection. When that would pass the limit from its address,
  // the longest waiting connection from that address is let go; when it
  // would pass the limit in all, the longest waiting one from the address
  // holding the most places. The one let go is handed back in displaced for
  // the caller to close (null when none was). False, and nothing kept, only
  // when there is nobody to let go (a limit of 0).
  bool Add(const std::shared_ptr<Net_Connection> &connection, std::shared_ptr<Net_Connection> &displaced);
  // Counts byteCount more bytes held for the connection; false, and nothing
  // counted, when the total would pass its limit or the connection is not
  // pending.
  bool Take_Bytes(const Net_Connection &connection, size_t byteCount);
  // Lets go of the connection and what was counted for it.
  void Remove(const Net_Connection &connection);
  std::vector<std::shared_ptr<Net_Connection>> All() const;
  void Clear();

 private:
  struct Entry {
    std::shared_ptr<Net_Connection> connection;
    asio::ip::address address;
    uint64_t bytes = 0;
    uint64_t arrival = 0;  // order of arrival: lower waited longer
  };

  uint32_t From_Address(const asio::ip::address &address) const;
  // The entry to let go for a newcomer: the longest waiting from the
  // address given, or with none given, from the address with the most.
  const Entry *Longest_Waiting(const asio::ip::address *from) const;

  const Net_Server_Limits limits;
  std::map<const Net_Connection *, Entry> entries;
  std::map<asio::ip::address, uint32_t> perAddress;
  uint64_t totalBytes = 0;
  uint64_t arrivals = 0;
};

}  // namespace platform
