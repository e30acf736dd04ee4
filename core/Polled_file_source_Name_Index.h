#pragma once

#include "core/Match_Wildcard.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

// Finds the entries of one directory by name as a scan with Match_Wildcard
// would, without trying every entry, so that a folder of thousands costs no
// more per lookup than a folder of ten.
//
// A name without wildcards matches only names of the same key: the units up
// to the first NUL folded as the matcher folds them (low 8 bits, ASCII case),
// the dot the matcher supplies to a name that has none, and no trailing units
// that fold to zero (the matcher lets a name run on with those past the end
// of the given name). The key only narrows the candidates: each is still put
// to the matcher, and of those that match the earliest added wins, as the
// scan would find it. Entries must be told here whenever they are added,
// removed or renamed.
template <typename Entry>
class Polled_file_source_Name_Index {
 public:
  // Whether the name may be looked up here: '*' and every unit the matcher
  // takes for '?' make it a pattern, which only a scan answers.
  static bool Is_Literal(const std::wstring_view name) {
    for (const wchar_t unit : name) {
      if (unit == L'*' || (unit & 0xFF) == L'?') {
        return false;
      }
    }
    return true;
  }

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

  // The earliest entry whose name the literal name matches, or null.
  Entry *Find(const std::wstring_view name) const {
    const Slot *best = nullptr;
    const auto [first, last] = entries.equal_range(Key(name));
    for (auto it = first; it != last; ++it) {
      const Slot &slot = it->second;
      if ((best == nullptr || slot.place < best->place) && Match_Wildcard(name, slot.entry->Get_Name()) != 0) {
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

  // The matcher's folding of one unit.
  static uint64_t Fold(const wchar_t unit) {
    const uint64_t low = static_cast<uint64_t>(unit) & 0xFF;
    return low >= 'A' && low <= 'Z' ? low - 'A' + 'a' : low;
  }

  // FNV-1a over the folded units of the key; zeros are held back until a
  // unit follows them, so that trailing ones never count.
  static uint64_t Key(const std::wstring_view name) {
    uint64_t hash = 14695981039346656037ull;
    size_t heldZeros = 0;
    const auto feed = [&](const uint64_t folded) {
      if (folded == 0) {
        ++heldZeros;
        return;
      }
      for (; heldZeros > 0; --heldZeros) {
        hash *= 1099511628211ull;
      }
      hash = (hash ^ folded) * 1099511628211ull;
    };
    bool dotSeen = false;
    for (const wchar_t unit : name) {
      if (unit == 0) {
        break;
      }
      dotSeen = dotSeen || unit == L'.';
      feed(Fold(unit));
    }
    if (!dotSeen) {
      feed('.');
    }
    return hash;
  }

  std::unordered_multimap<uint64_t, Slot> entries;
  uint64_t nextPlace = 0;
};
