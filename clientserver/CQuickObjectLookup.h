#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Server_Spatial;

// The server's index of the objects that others look for by distance: one
// strip per 32 world units along x, each a list of entries in ascending x.
// It answers which indexed objects lie within a distance along x of one of
// them; callers test the full distance themselves. One lookup serves the
// whole program (Instance); it is emptied after every level or save read.
//
// The map's play area starts at x 0. An x below that, or one that is not a
// number or too large for a strip index, is held in strip 0, where it still
// sorts by its value.
class CQuickObjectLookup {
 public:
  static constexpr int32_t STRIP_SHIFT = 5;

  struct Strip;
  // An indexed object's place in its strip; the lookup owns it, the object
  // keeps a borrowed pointer to it.
  struct Entry {
    Entry *next = nullptr;
    Entry *previous = nullptr;
    Server_Spatial *object = nullptr;
    Strip *strip = nullptr;
  };
  struct Strip {
    Entry *first = nullptr;
    Entry *last = nullptr;
    Strip *previous = nullptr;
    Strip *next = nullptr;
  };

  CQuickObjectLookup() = default;
  CQuickObjectLookup(const CQuickObjectLookup &) = delete;
  CQuickObjectLookup &operator=(const CQuickObjectLookup &) = delete;
  ~CQuickObjectLookup();

  static CQuickObjectLookup &Instance();
  static int32_t Strip_Index(float x);

  // Appends empty strips up to the one of x when needed.
  Strip &Strip_For(float x);
  // The object's entry; made and stored in the object when it has none.
  Entry &Add(Server_Spatial &object);
  // Into the strip of the object's current x, sorted again.
  void Rebucket(Entry &entry);
  // Nothing when the object is not indexed.
  void Remove(Server_Spatial &object);
  // Every entry goes and every object forgets its entry; the strips stay.
  void Clear();
  // The other indexed objects whose x lies within distance of the entry's:
  // the ones below nearest first, then the ones above nearest first.
  void Collect_Near(const Entry &entry, int32_t distance, std::vector<Server_Spatial *> &out) const;

  size_t Strip_Count() const { return strips.size(); }
  // Null beyond the last strip.
  const Strip *Get_Strip(size_t index) const { return index < strips.size() ? strips[index].get() : nullptr; }

 private:
  static void Insert(Strip &strip, Entry &entry);
  static void Unlink(Strip &strip, Entry &entry);

  std::vector<std::unique_ptr<Strip>> strips;
};
