#pragma once

#include "core/Match_Wildcard.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

// Finds the entries of one directory by name as a scan with Match_Name
// would, without trying every entry, so that a folder of thousands costs no
// more per lookup than a folder of ten.
//
// A name matches only names of the same key: the characters up to the first
// NUL with ASCII letters folded, and the dot the matcher supplies to a name
// that has none. The key only narrows the candidates: each is still put to
// the matcher, and of those that match the earliest added wins, as the scan
// would find it. Entries must be told here whenever they are added, removed
// or renamed.
template <typename Entry>
class Polled_file_source_Name_Index {
 public:
  // The entry comes after every entry added so far.
  void Add(Entry *const entry) { Add_At(entry, nextPlace++); }

  // Files the entry again, under its current name, at the place Remove gave.
  void Add_At(Entry *const entry, const uint64_t place) {
    entries.emplace(Key(entry->Get_Name()), Slot{place, entry});
  }

  // Call before the entry's name changes. The entry's place, or nothing when
  // it is not filed here.
  std::optional<uint64_t> Remove(const Entry *const entry) {
    const auto [first, last] = entries.equal_range(Key(entry->Get_Name()));
    for (auto it = first; it != last; ++it) {
      if (it->second.entry == entry) {
        const uint64_t place = it->second.place;
        entries.erase(it);
        return place;
      }
    }
    return std::nullopt;
  }

  // The earliest entry that the name names, or null.
  Entry *Find(const std::wstring_view name) const {
    const Slot *best = nullptr;
    const auto [first, last] = entries.equal_range(Key(name));
    for (auto it = first; it != last; ++it) {
      const Slot &slot = it->second;
      if ((best == nullptr || slot.place < best->place) && Match_Name(name, slot.entry->Get_Name())) {
        best = &slot;
      }
    }
    return best != nullptr ? best->entry : nullptr;
  }

 private:
  struct Slot {
    uint64_t place;
    Entry *entry;
  };

  // FNV-1a over the folded characters of the key.
  static uint64_t Key(const std::wstring_view name) {
    uint64_t hash = 14695981039346656037ull;
    const auto feed = [&hash](const uint64_t folded) { hash = (hash ^ folded) * 1099511628211ull; };
    bool dotSeen = false;
    for (const wchar_t character : name) {
      if (character == 0) {
        break;
      }
      dotSeen = dotSeen || character == L'.';
      feed(character >= L'A' && character <= L'Z' ? character - L'A' + L'a' : static_cast<uint32_t>(character));
    }
    if (!dotSeen) {
      feed('.');
    }
    return hash;
  }

  std::unordered_multimap<uint64_t, Slot> entries;
  uint64_t nextPlace = 0;
};
