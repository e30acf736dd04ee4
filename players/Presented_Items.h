#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// What the server has shown one player's client and still waits to hear
// back about: camera paths, clips and text windows. A client may report the
// end of a path or clip, or press a window's button, only for what it was
// shown, once for each showing.
class Presented_Items {
 public:
  enum Kind : int32_t { CAMERA_PATH = 0, CLIP = 1, TEXT_WINDOW = 2 };

  void Add(Kind kind, int32_t id);
  bool Holds(Kind kind, int32_t id) const;
  // Uses up one showing; false when there is none.
  bool Take(Kind kind, int32_t id);
  void Remove(Kind kind, int32_t id);
  void Remove_All(Kind kind);
  bool Empty() const { return shown.empty(); }

  // Three numbers an entry: kind, id and how often it was shown.
  std::vector<int32_t> To_List() const;
  // Entries of an unknown kind or a count below 1 are passed over; the
  // number of those is returned.
  int32_t From_List(const std::vector<int32_t> &list);

 private:
  // A path shown in a loop never hears back; its count stops here.
  static constexpr int32_t MOST_SHOWINGS = 1000;

  std::map<std::pair<int32_t, int32_t>, int32_t> shown;
};
