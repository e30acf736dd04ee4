#pragma once

#include <iterator>
#include <map>

// Steps through a map's values in key order, wrapping round, from the first
// entry holding v. An empty map gives a zero value. A v the map does not
// hold gives the first value going backwards and the last going forwards,
// so that a step from nothing lands on an end of the map.
template <class Key, class Value, class Compare>
Value Previous_Value_Cyclic(const std::map<Key, Value, Compare> &map, const Value &v) {
  if (map.empty()) {
    return Value{};
  }
  for (auto entry = map.begin(); entry != map.end(); ++entry) {
    if (entry->second == v) {
      return entry == map.begin() ? std::prev(map.end())->second : std::prev(entry)->second;
    }
  }
  return map.begin()->second;
}

template <class Key, class Value, class Compare>
Value Next_Value_Cyclic(const std::map<Key, Value, Compare> &map, const Value &v) {
  if (map.empty()) {
    return Value{};
  }
  for (auto entry = map.begin(); entry != map.end(); ++entry) {
    if (entry->second == v) {
      const auto next = std::next(entry);
      return next == map.end() ? map.begin()->second : next->second;
    }
  }
  return std::prev(map.end())->second;
}
