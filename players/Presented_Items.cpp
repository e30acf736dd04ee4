/*
 * Counts the showings of each kind and id that still await an answer, keeping an entry only while
 * its count is at least 1 so that presence alone answers Holds, and converts the counts to and
 * from a flat list of triples.
 */
#include "players/Presented_Items.h"

#include <algorithm>

void Presented_Items::Add(const Kind kind, const int32_t id) {
  int32_t &count = shown[{kind, id}];
  count = std::min(count + 1, MOST_SHOWINGS);
}

bool Presented_Items::Holds(const Kind kind, const int32_t id) const { return shown.contains({kind, id}); }

bool Presented_Items::Take(const Kind kind, const int32_t id) {
  const auto found = shown.find({kind, id});
  if (found == shown.end()) {
    return false;
  }
  // The entry goes with its last showing, since a count of 0 left behind would still satisfy
  // Holds.
  if (--found->second <= 0) {
    shown.erase(found);
  }
  return true;
}

void Presented_Items::Remove(const Kind kind, const int32_t id) { shown.erase({kind, id}); }

void Presented_Items::Remove_All(const Kind kind) {
  std::erase_if(shown, [kind](const auto &entry) { return entry.first.first == kind; });
}

std::vector<int32_t> Presented_Items::To_List() const {
  std::vector<int32_t> list;
  for (const auto &[key, count] : shown) {
    list.insert(list.end(), {key.first, key.second, count});
  }
  return list;
}

int32_t Presented_Items::From_List(const std::vector<int32_t> &list) {
  int32_t passedOver = 0;
  for (size_t i = 0; i + 3 <= list.size(); i += 3) {
    const int32_t kind = list[i];
    const int32_t count = list[i + 2];
    if (kind < CAMERA_PATH || kind > TEXT_WINDOW || count < 1) {
      ++passedOver;
      continue;
    }
    shown[{kind, list[i + 1]}] = std::min(count, MOST_SHOWINGS);
  }
  // An incomplete triple at the end counts as one more: seven numbers give two triples and one
  // passed over.
  return passedOver + (list.size() % 3 != 0 ? 1 : 0);
}
