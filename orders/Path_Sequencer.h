#pragma once

#include "core/Safe_Referencer.h"
#include "core/Vec2.h"

#include <cstdint>
#include <vector>

class Server_Collidable;

// The route points that the move tasks of one order share, kept by the
// order so that they outlive any one task: the way out of where the
// performer stands, the points to reach, and the way into the target.
class Path_Sequencer : public Safe_Referencer {
 public:
  using Points = std::vector<Vec2<float>>;

  Path_Sequencer() = default;
  ~Path_Sequencer();
  Path_Sequencer(const Path_Sequencer &) = delete;
  Path_Sequencer &operator=(const Path_Sequencer &) = delete;

  bool Exit_Points_Empty() const { return exitPoints.empty(); }
  int32_t Count_Exit_Points() const { return static_cast<int32_t>(exitPoints.size()); }
  void Clear_Exit_Points() { exitPoints.clear(); }
  void Add_Exit_Point(const Vec2<float> &point) { exitPoints.push_back(point); }
  const Points &Exit_Points() const { return exitPoints; }
  // The way out of the building along its path of the category becomes
  // the exit points; none when the building has no such path. The
  // performer is not counted on the path: it only leaves by it.
  void Set_Exit_Path(int32_t category, Server_Collidable &building);

  // A patrol walks into its target only on its first round.
  void Drop_First_Target_Path_Point();
  bool Target_Path_Empty() const { return targetPath.empty(); }
  int32_t Count_Target_Path_Points() const { return static_cast<int32_t>(targetPath.size()); }
  void Clear_Target_Path() { targetPath.clear(); }
  const Points &Target_Path() const { return targetPath; }
  // Where the route ends: inside the target when it has a path in, else
  // at the last destination; null when there is neither.
  const Vec2<float> *Last_Route_Point() const;

  int32_t Count_Destinations() const { return static_cast<int32_t>(destinations.size()); }
  void Add_Destination(const Vec2<float> &point) { destinations.push_back(point); }
  void Clear_Destinations() { destinations.clear(); }
  const Points &Destinations() const { return destinations; }

  // The target whose path in the points follow, held until it goes away
  // or another replaces it; null clears it.
  void Set_Target(Server_Collidable *object, int32_t category);
  Server_Collidable *Target() const { return target; }
  // The way into the target along its path of the category nearest the
  // point becomes the target path, and the performer is attached to that
  // path. False, with an empty target path, when the target has none.
  bool Set_Target_Path(Server_Collidable &performer, int32_t category, Server_Collidable &object,
                       const Vec2<float> &near);
  int32_t Target_Category() const { return targetCategory; }

  bool Release_Safe_Reference(Safe_Reference_Target *released, int32_t reason) override;

 private:
  void Drop_Target();

  Points exitPoints;
  Points targetPath;
  Points destinations;
  int32_t targetCategory = 0;
  Server_Collidable *target = nullptr;
  // The same object as its reference target, taken while it is whole: a
  // target that goes away is being destroyed and can no longer be cast.
  Safe_Reference_Target *targetReference = nullptr;
};
