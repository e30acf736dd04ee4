#include "clientserver/DirectPlay_Host_List.h"

#include "clientserver/CDirectPlay8Server.h"

#include <algorithm>
#include <string>

namespace {

int32_t Next_Host_Key() {
  static int32_t counter = 0;
  return counter++;
}

}  // namespace

DirectPlay_Host_List::Change DirectPlay_Host_List::Update(const Network_Host_Answer &answer) {
  ++answers;
  Change change;
  for (size_t i = 0; i < hosts.size(); ++i) {
    if (hosts[i].answer.instance == answer.instance) {
      hosts[i].answer.latencyMilliseconds = answer.latencyMilliseconds;
      answeredAt[i] = answers;
      change.key = hosts[i].key;
      return change;
    }
  }
  const size_t ofAddress = static_cast<size_t>(std::count_if(
      hosts.begin(), hosts.end(), [&answer](const DirectPlay_Host_Record &record) {
        return record.answer.address == answer.address;
      }));
  if (ofAddress >= PER_ADDRESS || hosts.size() >= IN_ALL) {
    const size_t stalest = Stalest(ofAddress >= PER_ADDRESS ? &answer.address : nullptr);
    change.dropped = hosts[stalest].key;
    hosts.erase(hosts.begin() + static_cast<std::ptrdiff_t>(stalest));
    answeredAt.erase(answeredAt.begin() + static_cast<std::ptrdiff_t>(stalest));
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

size_t DirectPlay_Host_List::Stalest(const std::string *const ofAddress) const {
  size_t stalest = hosts.size();
  for (size_t i = 0; i < hosts.size(); ++i) {
    if ((ofAddress == nullptr || hosts[i].answer.address == *ofAddress) &&
        (stalest == hosts.size() || answeredAt[i] < answeredAt[stalest])) {
      stalest = i;
    }
  }
  return stalest;
}
