/*
 * Keeps objects in linked lists sorted by x, one list per strip, so that neighbours along x are
 * found by walking outward from an entry. Add links a new entry into the strip Strip_For picks,
 * and Remove and Clear undo both the links and the object's pointer to its entry. Entries hold no
 * copy of x: it is read from the object each time, so the order Insert and Collect_Near rely on
 * holds only if Rebucket follows a change of x.
 */
#include "clientserver/CQuickObjectLookup.h"

#include "clientserver/Server_Spatial.h"

#include <cmath>

namespace {

float X_Of(const CQuickObjectLookup::Entry &entry) { return entry.object->position.x; }

// The first x whose truncation no 32-bit strip index holds.
constexpr float FIRST_UNINDEXABLE_X = 2147483648.0f;

}  // namespace

CQuickObjectLookup::~CQuickObjectLookup() { Clear(); }

CQuickObjectLookup &CQuickObjectLookup::Instance() {
  static CQuickObjectLookup lookup;
  return lookup;
}

int32_t CQuickObjectLookup::Strip_Index(const float x) {
  // Written so that a NaN fails the test as well.
  if (!(x >= 0.0f && x < FIRST_UNINDEXABLE_X)) {
    return 0;
  }
  // An x of 100 gives strip 3, which covers 96 up to but not including 128.
  return static_cast<int32_t>(x) >> STRIP_SHIFT;
}

CQuickObjectLookup::Strip &CQuickObjectLookup::Strip_For(const float x) {
  const size_t index = static_cast<size_t>(Strip_Index(x));
  // Strips are allocated singly, so their addresses, which entries and neighbouring strips point
  // to, stay valid when the vector grows.
  while (strips.size() <= index) {
    auto strip = std::make_unique<Strip>();
    if (!strips.empty()) {
      strip->previous = strips.back().get();
      strips.back()->next = strip.get();
    }
    strips.push_back(std::move(strip));
  }
  return *strips[index];
}

CQuickObjectLookup::Entry &CQuickObjectLookup::Add(Server_Spatial &object) {
  // An object already indexed keeps its place, even if its x has changed since; Rebucket is what
  // moves it.
  if (Entry *const known = object.Lookup_Entry()) {
    return *known;
  }
  // Owned by the lookup from here on: Remove and Clear delete it.
  Entry *const entry = new Entry;
  entry->object = &object;
  object.Set_Lookup_Entry(entry);
  Insert(Strip_For(object.position.x), *entry);
  return *entry;
}

void CQuickObjectLookup::Rebucket(Entry &entry) {
  if (entry.strip != nullptr) {
    // Unlinking follows the stored strip and links, not x, so it works although the object has
    // already moved.
    Unlink(*entry.strip, entry);
  }
  Insert(Strip_For(X_Of(entry)), entry);
}

void CQuickObjectLookup::Remove(Server_Spatial &object) {
  Entry *const entry = object.Lookup_Entry();
  if (entry == nullptr) {
    return;
  }
  if (entry->strip != nullptr) {
    Unlink(*entry->strip, *entry);
  }
  object.Set_Lookup_Entry(nullptr);
  delete entry;
}

void CQuickObjectLookup::Clear() {
  for (const std::unique_ptr<Strip> &strip : strips) {
    Entry *entry = strip->first;
    while (entry != nullptr) {
      // The link must be read before the entry is deleted.
      Entry *const next = entry->next;
      entry->object->Set_Lookup_Entry(nullptr);
      delete entry;
      entry = next;
    }
    strip->first = nullptr;
    strip->last = nullptr;
  }
}

// Equal x keep the order in which they arrived. An x that compares with
// nothing (not a number) ends up last.
void CQuickObjectLookup::Insert(Strip &strip, Entry &entry) {
  entry.strip = &strip;
  entry.next = nullptr;
  entry.previous = nullptr;
  const float a = X_Of(entry);
  if (strip.first == nullptr) {
    strip.first = &entry;
    strip.last = &entry;
    return;
  }
  if (a < X_Of(*strip.first)) {
    entry.next = strip.first;
    strip.first->previous = &entry;
    strip.first = &entry;
    return;
  }
  if (a < X_Of(*strip.last)) {
    for (Entry *at = strip.first; at->next != nullptr; at = at->next) {
      // Taking the last place that fits puts a new 100 among 97, 100, 110 between 100 and 110,
      // behind its equal.
      if (a >= X_Of(*at) && X_Of(*at->next) > a) {
        entry.previous = at;
        entry.next = at->next;
        at->next->previous = &entry;
        at->next = &entry;
        return;
      }
    }
  }
  entry.previous = strip.last;
  strip.last->next = &entry;
  strip.last = &entry;
}

void CQuickObjectLookup::Unlink(Strip &strip, Entry &entry) {
  if (entry.strip != &strip) {
    return;
  }
  if (entry.previous != nullptr) {
    entry.previous->next = entry.next;
  } else {
    strip.first = entry.next;
  }
  if (entry.next != nullptr) {
    entry.next->previous = entry.previous;
  } else {
    strip.last = entry.previous;
  }
  entry.next = nullptr;
  entry.previous = nullptr;
  // A null strip marks the entry as unlinked; Rebucket and Remove test for it.
  entry.strip = nullptr;
}

void CQuickObjectLookup::Collect_Near(const Entry &entry, const int32_t distance,
                                      std::vector<Server_Spatial *> &out) const {
  out.clear();
  const float x = X_Of(entry);
  const float d = static_cast<float>(distance);
  const Strip *strip = entry.strip;
  const Entry *at = entry.previous;
  while (true) {
    // Crosses any run of empty strips to the next entry below.
    while (at == nullptr && strip != nullptr && strip->previous != nullptr) {
      strip = strip->previous;
      at = strip->last;
    }
    // A neighbour at exactly the distance still counts: from x 100 with distance 10, 90 is
    // collected and 89.5 ends the walk.
    if (at == nullptr || x - X_Of(*at) > d) {
      break;
    }
    out.push_back(at->object);
    at = at->previous;
  }
  // The walk below may have left the entry's strip, so the walk above starts afresh. Both begin at
  // a neighbour, which keeps the entry's own object out of the result.
  strip = entry.strip;
  at = entry.next;
  while (true) {
    while (at == nullptr && strip != nullptr && strip->next != nullptr) {
      strip = strip->next;
      at = strip->first;
    }
    if (at == nullptr || X_Of(*at) - x > d) {
      break;
    }
    out.push_back(at->object);
    at = at->next;
  }
}
