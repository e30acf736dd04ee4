/*
 * Turns labelled attachment points into ordered walking paths and picks one of them for a
 * performer. A label is first split into path and step numbers and a sort key, then the point is
 * filed under its category and path number. Both lookups treat the front point of a path as its
 * entrance, so they rely on the sorting done when points are added. The paths live in one nested
 * map, and a pointer handed out from it is good only until the map is cleared.
 */
#include "orders/Attachment_Path.h"

#include "clientserver/Server_Side_Object.h"
#include "orders/Path_Ground.h"
#include "orders/Server_Collidable.h"
#include "orders/Server_Movable.h"
#include "terrain/Server_Landscape.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

// The decimal number the text starts with; 0 when it starts otherwise.
// Labels come from model files, so an overlong number stops growing
// instead of overflowing.
int32_t Leading_Number(const std::string &text, const size_t begin, const size_t end) {
  int64_t value = 0;
  // The cast matters because isdigit is undefined for a negative char.
  for (size_t i = begin; i < end && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
    // Capping at each digit keeps value * 10 + 9 well inside 64 bits, however long the label is.
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), std::numeric_limits<int32_t>::max());
  }
  return static_cast<int32_t>(value);
}

}  // namespace

Attachment_Path_Point Attachment_Path_Point::From_Label(const std::string &label, const int32_t attachmentPoint,
                                                       const float x, const float z) {
  Attachment_Path_Point point;
  const size_t underscore = label.find('_');
  point.path = Leading_Number(label, 0, std::min(underscore, label.size()));
  point.step = underscore == std::string::npos ? 0 : Leading_Number(label, underscore + 1, label.size());
  // "2_7" gives 2 * 200 + 7 = 407. The sum is made in 64 bits because a capped path number times
  // 200 would overflow 32.
  point.sortKey = static_cast<int32_t>(
      std::clamp<int64_t>(static_cast<int64_t>(point.path) * STEPS_PER_PATH + point.step,
                          std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  point.attachmentPoint = attachmentPoint;
  point.x = x;
  point.z = z;
  return point;
}

// The map lookup creates an empty slot for a new path, which is filled before use. Sorting after
// every insertion keeps the lowest step in front, whatever order the points arrive in.
void Attachment_Path_Warehouse::Add_Point(const int32_t category, const Attachment_Path_Point &record) {
  std::unique_ptr<Reference_Counted_Attachment_Path> &path = categories[category][record.path];
  if (path == nullptr) {
    path = std::make_unique<Reference_Counted_Attachment_Path>();
  }
  path->points.push_back(record);
  std::stable_sort(path->points.begin(), path->points.end(),
                   [](const Attachment_Path_Point &a, const Attachment_Path_Point &b) { return a.sortKey < b.sortKey; });
}

const Reference_Counted_Attachment_Path *Attachment_Path_Warehouse::Find_Path_Starting_At(
    const int32_t category, const int32_t attachmentPoint) const {
  const auto paths = categories.find(category);
  if (paths == categories.end()) {
    return nullptr;
  }
  // Paths are visited by rising number, so the lowest one wins if two start at the same attachment
  // point.
  for (const auto &[number, path] : paths->second) {
    if (!path->points.empty() && path->points.front().attachmentPoint == attachmentPoint) {
      return path.get();
    }
  }
  return nullptr;
}

// Without a performer the character and tile checks are skipped, and only the playable box limits
// the choice. On false, out and attachmentPoint are left as they were.
bool Attachment_Path_Warehouse::Choose_Path(Server_Side_Object *const performer, const int32_t category,
                                            std::vector<Vec2<float>> &out, const Vec2<float> &reference,
                                            int32_t &attachmentPoint, const Server_Collidable &object) {
  Server_Movable *walker = nullptr;
  if (performer != nullptr) {
    void *part = nullptr;
    if (!performer->Query_Interface(Server_Side_Object::SERVER_CHARACTER_ID, &part)) {
      return false;
    }
    if (performer->Query_Interface(Server_Movable::SERVER_MOVABLE_ID, &part)) {
      walker = static_cast<Server_Movable *>(part);
    }
  }
  const auto paths = categories.find(category);
  Server_Landscape *const landscape = Server_Landscape::Current();
  if (paths == categories.end() || landscape == nullptr) {
    return false;
  }
  const Reference_Counted_Attachment_Path *chosen = nullptr;
  int64_t fewest = std::numeric_limits<int64_t>::max();
  float nearest = std::numeric_limits<float>::max();
  for (const auto &[number, path] : paths->second) {
    if (path->points.empty()) {
      continue;
    }
    const Attachment_Path_Point &first = path->points.front();
    if (!Path_Ground::In_Playable_Box(*landscape, first.x, first.z)) {
      continue;
    }
    if (walker != nullptr) {
      Landscape_Tile *const tile = landscape->Get_Tile_At_Position(first.x, first.z);
      if (tile == nullptr || !walker->Can_Traverse_Tile(*tile)) {
        continue;
      }
    }
    // With walkers and squared distance of (1, 4), (0, 90) and (0, 100) in turn, the second path
    // replaces the first despite being farther, and the third loses on distance.
    const int64_t walkers = object.Count_Attachments_On_Path(first.attachmentPoint);
    const float dx = first.x - reference.x;
    // The reference is a ground point, so its y is compared with the world's z.
    const float dz = first.z - reference.y;
    const float distance = dx * dx + dz * dz;
    // A freer path wins outright, and its own distance is the one later
    // equally free paths must match.
    if (walkers < fewest || (walkers == fewest && distance <= nearest)) {
      fewest = walkers;
      nearest = distance;
      chosen = path.get();
    }
  }
  if (chosen == nullptr) {
    return false;
  }
  attachmentPoint = chosen->points.front().attachmentPoint;
  for (const Attachment_Path_Point &point : chosen->points) {
    out.push_back({point.x, point.z});
  }
  return true;
}
