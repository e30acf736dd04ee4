#include "platform/Net_Pending_Connections.h"

#include "platform/Net_Connection.h"

namespace platform {

bool Net_Pending_Connections::Add(const std::shared_ptr<Net_Connection> &connection) {
  const asio::ip::address &address = connection->Remote_Address();
  const auto from = perAddress.find(address);
  const uint32_t fromAddress = from == perAddress.end() ? 0 : from->second;
  if (entries.size() >= limits.mostPendingConnections || fromAddress >= limits.mostPendingPerAddress) {
    return false;
  }
  entries[connection.get()] = Entry{connection, address, 0};
  ++perAddress[address];
  return true;
}

bool Net_Pending_Connections::Take_Bytes(const Net_Connection &connection, const size_t byteCount) {
  const auto found = entries.find(&connection);
  if (found == entries.end() || byteCount > limits.mostPendingBytes - totalBytes) {
    return false;
  }
  found->second.bytes += byteCount;
  totalBytes += byteCount;
  return true;
}

void Net_Pending_Connections::Remove(const Net_Connection &connection) {
  const auto found = entries.find(&connection);
  if (found == entries.end()) {
    return;
  }
  totalBytes -= found->second.bytes;
  const auto from = perAddress.find(found->second.address);
  if (--from->second == 0) {
    perAddress.erase(from);
  }
  entries.erase(found);
}

std::vector<std::shared_ptr<Net_Connection>> Net_Pending_Connections::All() const {
  std::vector<std::shared_ptr<Net_Connection>> all;
  for (const auto &entry : entries) {
    all.push_back(entry.second.connection);
  }
  return all;
}

void Net_Pending_Connections::Clear() {
  entries.clear();
  perAddress.clear();
  totalBytes = 0;
}

}  // namespace platform
