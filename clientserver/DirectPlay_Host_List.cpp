#include "clientserver/DirectPlay_Host_List.h"

#include "clientserver/CDirectPlay8Server.h"

#include <algorithm>
#include <map>

namespace {

int32_t Next_Host_Key() {
  static int32_t counter = 0;
  return counter++;
}

bool Same_Game(const Network_Host_Answer &row, const Network_Host_Answer &answer) {
  return row.instance == answer.instance && row.port == answer.port && row.address == answer.address;
}

}  // namespace

DirectPlay_Host_List::Change DirectPlay_Host_List::Update(const Network_Host_Answer &answer, const Chosen &chosen) {
  ++answers;
  latestSearch = std::max(latestSearch, answer.search);
  Change change;
  for (size_t i = 0; i < hosts.size(); ++i) {
    if (Same_Game(hosts[i].answer, answer)) {
      hosts[i].answer.latencyMilliseconds = answer.latencyMilliseconds;
      hosts[i].answer.search = std::max(hosts[i].answer.search, answer.search);
      answeredAt[i] = answers;
      change.key = hosts[i].key;
      return change;
    }
  }
  const size_t ofAddress = static_cast<size_t>(std::count_if(
      hosts.begin(), hosts.end(),
      [&answer](const DirectPlay_Host_Record &record) { return record.answer.address == answer.address; }));
  const bool addressFull = ofAddress >= PER_ADDRESS;
  if (addressFull || hosts.size() >= IN_ALL) {
    const size_t room = Room_For(answer.address, addressFull, chosen);
    if (room == hosts.size()) {
      ++waited;
      return change;
    }
    change.dropped = hosts[room].key;
    Drop(room);
  }
  DirectPlay_Host_Record record;
  record.key = Next_Host_Key();
  record.answer = answer;
  // Seats as a session can have them, the players never more than the
  // places: what the host claims beyond that is no game anyone can join.
  record.answer.maximumPlayers =
      std::min(answer.maximumPlayers, static_cast<uint32_t>(CDirectPlay8Server::MOST_PLAYERS));
  record.answer.currentPlayers = std::min(answer.currentPlayers, record.answer.maximumPlayers);
  hosts.push_back(record);
  answeredAt.push_back(answers);
  change.key = record.key;
  change.added = true;
  return change;
}

void DirectPlay_Host_List::Clear() {
  hosts.clear();
  answeredAt.clear();
  waited = 0;
  latestSearch = 0;
}

const DirectPlay_Host_Record *DirectPlay_Host_List::Find(const int32_t key) const {
  for (const DirectPlay_Host_Record &record : hosts) {
    if (record.key == key) {
      return &record;
    }
  }
  return nullptr;
}

bool DirectPlay_Host_List::Current(const size_t row) const {
  return static_cast<uint64_t>(hosts[row].answer.search) + CURRENT_SEARCHES > latestSearch;
}

size_t DirectPlay_Host_List::Room_For(const std::string &address, const bool addressFull,
                                      const Chosen &chosen) const {
  std::map<std::string, size_t> rowsOf;
  for (const DirectPlay_Host_Record &record : hosts) {
    ++rowsOf[record.answer.address];
  }
  size_t room = hosts.size();
  size_t roomRows = 0;
  for (size_t i = 0; i < hosts.size(); ++i) {
    const std::string &from = hosts[i].answer.address;
    if ((addressFull && from != address) || Current(i) || (chosen && chosen(hosts[i].key))) {
      continue;
    }
    const size_t rows = rowsOf[from];
    if (room == hosts.size() || rows > roomRows || (rows == roomRows && answeredAt[i] < answeredAt[room])) {
      room = i;
      roomRows = rows;
    }
  }
  return room;
}

void DirectPlay_Host_List::Drop(const size_t row) {
  hosts.erase(hosts.begin() + static_cast<std::ptrdiff_t>(row));
  answeredAt.erase(answeredAt.begin() + static_cast<std::ptrdiff_t>(row));
}
