/*
 * Keeps the book on connections that have not yet been admitted, in two maps that must agree: one
 * entry per connection, and a count of entries per address. Add makes room by dropping an entry
 * that Longest_Waiting picks, Take_Bytes charges an entry and the shared total, and Remove undoes
 * both. No lock guards any of this, so all calls must come from one thread.
 */
#include "platform/Net_Pending_Connections.h"

#include "platform/Net_Connection.h"

namespace platform {

bool Net_Pending_Connections::Add(const std::shared_ptr<Net_Connection> &connection,
                                  std::shared_ptr<Net_Connection> &displaced) {
  displaced.reset();
  const asio::ip::address address = connection->Remote_Address();
  // The address limit is tested before the total. With 4 places per address, a fifth connection
  // from one address displaces the oldest of those four, even when the session has places left.
  const bool addressFull = From_Address(address) >= limits.mostPendingPerAddress;
  if (addressFull || entries.size() >= limits.mostPendingConnections) {
    const Entry *const longest = Longest_Waiting(addressFull ? &address : nullptr);
    if (longest == nullptr) {
      return false;
    }
    // The shared pointer is copied out first because Remove erases the entry that longest points
    // into.
    displaced = longest->connection;
    Remove(*displaced);
  }
  entries[connection.get()] = Entry{connection, address, 0, arrivals++};
  ++perAddress[address];
  return true;
}

uint32_t Net_Pending_Connections::From_Address(const asio::ip::address &address) const {
  const auto from = perAddress.find(address);
  return from == perAddress.end() ? 0 : from->second;
}

const Net_Pending_Connections::Entry *Net_Pending_Connections::Longest_Waiting(
    const asio::ip::address *const from) const {
  const Entry *longest = nullptr;
  uint32_t longestCount = 0;
  for (const auto &item : entries) {
    const Entry &entry = item.second;
    if (from != nullptr && entry.address != *from) {
      continue;
    }
    // A joiner alone at its address gives way only after every address
    // holding more places has.
    const uint32_t count = From_Address(entry.address);
    // With an address given, all candidates share one count, so arrival alone decides. Without
    // one, an address holding 3 places loses its oldest entry before an address holding 1, however
    // long the single one has waited.
    if (longest == nullptr || count > longestCount || (count == longestCount && entry.arrival < longest->arrival)) {
      longest = &entry;
      longestCount = count;
    }
  }
  return longest;
}

bool Net_Pending_Connections::Take_Bytes(const Net_Connection &connection, const size_t byteCount) {
  const auto found = entries.find(&connection);
  // The room left is compared, not the sum, so a huge byteCount cannot wrap around. The
  // subtraction cannot go below zero because totalBytes never passes the limit: with 1000 allowed
  // and 900 held, 100 fits and 101 is refused.
  if (found == entries.end() || byteCount > limits.mostPendingBytes - totalBytes) {
    return false;
  }
  found->second.bytes += byteCount;
  totalBytes += byteCount;
  return true;
}

void Net_Pending_Connections::Remove(const Net_Connection &connection) {
  const auto found = entries.find(&connection);
  // Removing a connection twice is harmless: one already displaced by Add is not found here, and
  // no count changes.
  if (found == entries.end()) {
    return;
  }
  totalBytes -= found->second.bytes;
  const auto from = perAddress.find(found->second.address);
  // A count that reaches zero is erased, so perAddress holds only addresses with at least one
  // entry and cannot outgrow entries.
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
