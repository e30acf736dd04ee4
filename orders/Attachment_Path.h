#pragma once

#include "core/Vec2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Server_Collidable;
class Server_Side_Object;

// One point of a walking path through a model's attachment points. The
// point's label gives the path and step numbers ("2_7": path 2, step 7).
struct Attachment_Path_Point {
  // Paths hold fewer steps than this, so path and step sort as one key.
  static constexpr int32_t STEPS_PER_PATH = 200;

  int32_t path = 0;
  int32_t step = 0;
  int32_t sortKey = 0;
  // The model's attachment point, which identifies the path for counting
  // what is attached along it.
  int32_t attachmentPoint = 0;
  float x = 0.0f;
  float z = 0.0f;

  // Numbers a label does not start with read as 0; without an underscore
  // the whole label is the path.
  static Attachment_Path_Point From_Label(const std::string &label, int32_t attachmentPoint, float x, float z);
};

// The points of one path in step order, shared by whoever walks it.
class Reference_Counted_Attachment_Path {
 public:
  virtual ~Reference_Counted_Attachment_Path() = default;

  std::vector<Attachment_Path_Point> points;
  int32_t referenceCount = 0;
};

// The paths of one object gathered for one attach or detach, by category
// and path number, and the choice among them.
class Attachment_Path_Warehouse {
 public:
  Attachment_Path_Warehouse() = default;
  Attachment_Path_Warehouse(const Attachment_Path_Warehouse &) = delete;
  Attachment_Path_Warehouse &operator=(const Attachment_Path_Warehouse &) = delete;
  virtual ~Attachment_Path_Warehouse() = default;

  // Into its path's points, kept in step order (equal keys keep their
  // arrival order).
  void Add_Point(int32_t category, const Attachment_Path_Point &record);
  // The path to walk: the fewest walkers on it first, then the first point
  // nearest the reference point, the later path on a tie. Paths whose first
  // point lies off the playable box, or on a tile the performer cannot
  // enter, are never chosen. A performer that is not a character gets
  // none. The chosen path's points are appended to out and its first
  // point's attachment point is given.
  bool Choose_Path(Server_Side_Object *performer, int32_t category, std::vector<Vec2<float>> &out,
                   const Vec2<float> &reference, int32_t &attachmentPoint, const Server_Collidable &object);
  void Clear() { categories.clear(); }

  // The category's path whose first point is that attachment point; null
  // when there is none.
  const Reference_Counted_Attachment_Path *Find_Path_Starting_At(int32_t category, int32_t attachmentPoint) const;

 private:
  std::map<int32_t, std::map<int32_t, std::unique_ptr<Reference_Counted_Attachment_Path>>> categories;
};
