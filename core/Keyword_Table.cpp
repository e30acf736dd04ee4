/*
 * Keeps a vocabulary in two structures: a map from id to word, and a hash table from word to id
 * whose slots index a growing word list. Register updates both; Get_Text reads the first, and
 * Get_Id reaches the second through Find_Slot. The slot count starts at 16 and only doubles, so it
 * stays a power of two and a mask can stand in for a remainder.
 */
#include "core/Keyword_Table.h"

#include <functional>
#include <utility>

namespace {

// Room for the header table and the small tables of most formats.
constexpr size_t FIRST_SLOT_COUNT = 16;

// Widened first, because shifting a 32-bit size_t by 32 would be undefined; there the half is 0
// and the text comparison decides alone.
uint32_t High_Half(const size_t hash) { return static_cast<uint32_t>(static_cast<uint64_t>(hash) >> 32); }

}  // namespace

Keyword_Key::Keyword_Key(const std::string_view word) : text(word), hash(std::hash<std::string_view>{}(word)) {}

Keyword_Table::Keyword_Table() : slots(FIRST_SLOT_COUNT, Slot{EMPTY_SLOT, 0}) {}

Keyword_Table::Keyword_Table(const std::initializer_list<Entry> entries) : Keyword_Table() {
  for (const Entry &entry : entries) {
    Register(entry.id, entry.text);
  }
}

void Keyword_Table::Register(const int32_t id, const std::string_view text) {
  textsById.insert_or_assign(id, std::string(text));
  const Keyword_Key key(text);
  Slot &slot = slots[Find_Slot(key)];
  if (slot.index != EMPTY_SLOT) {
    // The word's former id keeps its entry in textsById, so Get_Text still answers for it.
    words[slot.index].id = id;
    return;
  }
  slot = {static_cast<uint32_t>(words.size()), High_Half(key.hash)};
  words.push_back({std::string(text), id});
  // With 16 slots the ninth word gives 18 > 16 and doubles them to 32. Grow replaces the vector,
  // so the slot reference is dead afterwards.
  if (words.size() * 2 > slots.size()) {
    Grow();
  }
}

size_t Keyword_Table::Find_Slot(const Keyword_Key &key) const {
  const size_t mask = slots.size() - 1;
  const uint32_t hashHigh = High_Half(key.hash);
  // Has no other end than a match or an empty slot, so it relies on the table never being full.
  for (size_t position = key.hash & mask;; position = (position + 1) & mask) {
    const Slot &slot = slots[position];
    if (slot.index == EMPTY_SLOT || (slot.hashHigh == hashHigh && words[slot.index].text == key.text)) {
      return position;
    }
  }
}

void Keyword_Table::Grow() {
  std::vector<Slot> grown(slots.size() * 2, Slot{EMPTY_SLOT, 0});
  const size_t mask = grown.size() - 1;
  for (const Slot &slot : slots) {
    if (slot.index == EMPTY_SLOT) {
      continue;
    }
    // Hashed again because a slot keeps only the upper half, while the lower bits choose the
    // position. The words are distinct, so the first empty slot will do.
    size_t position = Keyword_Key(words[slot.index].text).hash & mask;
    while (grown[position].index != EMPTY_SLOT) {
      position = (position + 1) & mask;
    }
    grown[position] = slot;
  }
  slots = std::move(grown);
}

const char *Keyword_Table::Get_Text(const int32_t id) const {
  const auto found = textsById.find(id);
  return found == textsById.end() ? nullptr : found->second.c_str();
}

int32_t Keyword_Table::Get_Id(const Keyword_Key &key) const {
  const uint32_t index = slots[Find_Slot(key)].index;
  return index == EMPTY_SLOT ? NO_KEYWORD : words[index].id;
}

int32_t Keyword_Table::Get_Id(const std::string_view text) const { return Get_Id(Keyword_Key(text)); }

int32_t Keyword_Table::Get_Id(const char *const text) const {
  return text == nullptr ? NO_KEYWORD : Get_Id(std::string_view(text));
}

const Keyword_Table &Header_Keyword_Table() {
  // Built on first use, so other start-up code may reach it safely.
  static const Keyword_Table table = {
      {HEADER_FORMAT, "FORMAT"}, {HEADER_VERSION, "VERSION"}, {HEADER_MODE, "MODE"},
      {HEADER_BINARY, "BINARY"}, {HEADER_TEXT, "TEXT"},
  };
  return table;
}
