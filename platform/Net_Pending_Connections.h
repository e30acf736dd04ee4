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
// their unfinished opening records hold in all. Transport thread only.
class Net_Pending_Connections {
 public:
  explicit Net_Pending_Connections(const Net_Server_Limits &limits) : limits(limits) {}

  // False, and nothing kept, when the connection would pass the limit of
  // connections in all or from its address.
  bool Add(const std::shared_ptr<Net_Connection> &connection);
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
  };

  const Net_Server_Limits limits;
  std::map<const Net_Connection *, Entry> entries;
  std::map<asio::ip::address, uint32_t> perAddress;
  uint64_t totalBytes = 0;
};

}  // namespace platform
