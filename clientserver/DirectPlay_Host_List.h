#pragma once

#include "clientserver/DirectPlay_Host_Record.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The hosts a joining machine's enumeration has found, as the Join Game list
// shows them. Any machine on the network may answer, as often and with as
// many instance ids as it likes, so the list is bounded: one sender address
// keeps at most PER_ADDRESS hosts and the list at most IN_ALL. A newcomer
// that finds no room takes the place of the host (of its own address when
// that address is full) that has gone longest without answering; a host
// that keeps answering keeps its place while a flood churns through the
// rest.
class DirectPlay_Host_List {
 public:
  // A machine hosts one game on the game's port; a few more leave room for
  // a host restarted under a new instance before its old one ages out.
  static constexpr size_t PER_ADDRESS = 4;
  // Far more than a local network offers, and a list a player can still
  // read through.
  static constexpr size_t IN_ALL = 64;

  struct Change {
    // The answer's host: a new key when it was not listed.
    int32_t key = -1;
    bool added = false;
    // A host that made room for it; -1 when none did.
    int32_t dropped = -1;
  };

  // Lists the answer's host, its player counts held to what a session
  // seats, or updates the latency of its listing (its first answer's
  // player counts stay).
  Change Update(const Network_Host_Answer &answer);
  void Clear() { hosts.clear(); }

  const std::vector<DirectPlay_Host_Record> &Hosts() const { return hosts; }

 private:
  // The least recently answered host, among those of the address when
  // ofAddress is set.
  size_t Stalest(const std::string *ofAddress) const;

  std::vector<DirectPlay_Host_Record> hosts;
  // Parallel to hosts: the answer count when each last answered.
  std::vector<uint64_t> answeredAt;
  uint64_t answers = 0;
};
