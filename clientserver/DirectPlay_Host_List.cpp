/*
 * Turns a stream of search answers into a bounded list of rows. An answer refreshes its own row,
 * takes a free place, replaces a row that Room_For gives up, or goes to the waiting memory. The
 * vectors hosts and standing share their indexes, so they must grow and shrink together, and
 * waitingOf counts the games in waiting by address. The newest search number decides which rows
 * are current and which waiting games are forgotten.
 */
#include "clientserver/DirectPlay_Host_List.h"

#include "clientserver/CDirectPlay8Server.h"

#include <algorithm>
#include <map>

namespace {

int32_t Next_Host_Key() {
  static int32_t counter = 0;
  // Clear does not restart the counter, so a key kept from an earlier row does not come to name a
  // newer one.
  return counter++;
}

bool Same_Game(const Network_Host_Answer &row, const Network_Host_Answer &answer) {
  return row.instance == answer.instance && row.port == answer.port && row.address == answer.address;
}

}  // namespace

DirectPlay_Host_List::Change DirectPlay_Host_List::Update(const Network_Host_Answer &answer, const Chosen &chosen) {
  ++answers;
  if (answer.search > latestSearch) {
    latestSearch = answer.search;
    // When search 5 begins, games last waiting in 4 stay and those of 3 go. latestSearch is at
    // least 1 here, so the subtraction cannot wrap.
    Forget_Waiting_Before(latestSearch - 1);
  }
  Change change;
  for (size_t i = 0; i < hosts.size(); ++i) {
    if (Same_Game(hosts[i].answer, answer)) {
      hosts[i].answer.latencyMilliseconds = answer.latencyMilliseconds;
      // A late answer to an older search must not make the row look older than it is.
      hosts[i].answer.search = std::max(hosts[i].answer.search, answer.search);
      standing[i].answeredAt = answers;
      standing[i].firstSearch = std::min(standing[i].firstSearch, answer.search);
      change.key = hosts[i].key;
      return change;
    }
  }
  const Game game{answer.address, answer.port, answer.instance};
  const auto before = waiting.find(game);
  // Strictly earlier: a game first waiting in search 7 gains nothing by repeating itself in 7,
  // only by answering a later one.
  const bool waitedBefore = before != waiting.end() && before->second.first < answer.search;
  const size_t ofAddress = static_cast<size_t>(std::count_if(
      hosts.begin(), hosts.end(),
      [&answer](const DirectPlay_Host_Record &record) { return record.answer.address == answer.address; }));
  const bool addressFull = ofAddress >= PER_ADDRESS;
  if (addressFull || hosts.size() >= IN_ALL) {
    const size_t room = Room_For(answer.address, addressFull, waitedBefore, chosen);
    if (room == hosts.size()) {
      ++waited;
      Remember_Waiting(game, answer.search);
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
  // A game that waited before has answered again: it is established.
  standing.push_back({answers, waitedBefore ? before->second.first : answer.search});
  // Done last, because the new standing still takes its first search from this entry.
  if (before != waiting.end()) {
    Forget_Waiting(before);
  }
  change.key = record.key;
  change.added = true;
  return change;
}

void DirectPlay_Host_List::Clear() {
  hosts.clear();
  standing.clear();
  waiting.clear();
  waitingOf.clear();
  waited = 0;
  unremembered = 0;
  // Back to 0, so that a new run of searches may number from low again; answers runs on, since
  // only its order matters.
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
  // The sum is 64 bits wide so that it cannot wrap. With latestSearch 10, a row last heard in 8 is
  // current (11 > 10) and one from 7 is not (10 > 10).
  return static_cast<uint64_t>(hosts[row].answer.search) + CURRENT_SEARCHES > latestSearch;
}

bool DirectPlay_Host_List::One_Shot(const size_t row) const {
  // A row that waited first is listed with firstSearch below its search, say 6 and 7, so it counts
  // as established at once.
  return hosts[row].answer.search == standing[row].firstSearch;
}

size_t DirectPlay_Host_List::Room_For(const std::string &address, const bool addressFull, const bool oneShotsToo,
                                      const Chosen &chosen) const {
  std::map<std::string, size_t> rowsOf;
  for (const DirectPlay_Host_Record &record : hosts) {
    ++rowsOf[record.answer.address];
  }
  // Games gone quiet make room first; a current game that answered once
  // only for a newcomer that has answered twice.
  for (const bool current : {false, true}) {
    if (current && !oneShotsToo) {
      break;
    }
    size_t room = hosts.size();
    size_t roomRows = 0;
    for (size_t i = 0; i < hosts.size(); ++i) {
      const std::string &from = hosts[i].answer.address;
      if ((addressFull && from != address) || Current(i) != current || (current && !One_Shot(i)) ||
          (chosen && chosen(hosts[i].key))) {
        continue;
      }
      const size_t rows = rowsOf[from];
      // The address with the most rows gives one up, and among equals the row silent longest. If
      // one address has 3 rows and another 1, the first loses its stalest eligible row even when
      // the other's is older.
      if (room == hosts.size() || rows > roomRows ||
          (rows == roomRows && standing[i].answeredAt < standing[room].answeredAt)) {
        room = i;
        roomRows = rows;
      }
    }
    if (room < hosts.size()) {
      return room;
    }
  }
  return hosts.size();
}

void DirectPlay_Host_List::Drop(const size_t row) {
  hosts.erase(hosts.begin() + static_cast<std::ptrdiff_t>(row));
  standing.erase(standing.begin() + static_cast<std::ptrdiff_t>(row));
}

void DirectPlay_Host_List::Remember_Waiting(const Game &game, const uint32_t search) {
  const auto known = waiting.find(game);
  if (known != waiting.end()) {
    known->second.first = std::min(known->second.first, search);
    known->second.latest = std::max(known->second.latest, search);
    return;
  }
  const auto of = waitingOf.find(std::get<0>(game));
  // This return leaves unremembered alone, which counts only a full memory.
  if (of != waitingOf.end() && of->second >= PER_ADDRESS) {
    // The address's share: one sender's fresh games stay out of the room
    // the others' need.
    return;
  }
  if (waiting.size() >= WAITING_REMEMBERED) {
    ++unremembered;
    return;
  }
  waiting.emplace(game, Searches{search, search});
  ++waitingOf[std::get<0>(game)];
}

void DirectPlay_Host_List::Forget_Waiting(const std::map<Game, Searches>::iterator game) {
  const auto of = waitingOf.find(std::get<0>(game->first));
  // An address goes when its count reaches 0, so waitingOf never outgrows waiting.
  if (of != waitingOf.end() && --of->second == 0) {
    waitingOf.erase(of);
  }
  waiting.erase(game);
}

void DirectPlay_Host_List::Forget_Waiting_Before(const uint32_t search) {
  for (auto game = waiting.begin(); game != waiting.end();) {
    // The next position is taken first because erasing a map entry invalidates its own iterator.
    const auto next = std::next(game);
    if (game->second.latest < search) {
      Forget_Waiting(game);
    }
    game = next;
  }
}
