// Where a movable may stop: the tests and searches that keep units sent to
// one place on spots of their own.
#include "orders/Server_Movable.h"

#include "core/Angle_Constants.h"
#include "orders/Destination_Claim.h"
#include "orders/Movable_Level.h"
#include "orders/Path_Ground.h"
#include "terrain/Server_Landscape.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Rings searched around a free-spot centre; the outermost lies 24.2 radii
// out.
constexpr int32_t FREE_SPOT_RINGS = 12;
// A spot keeps a tenth of the unit's radius clear of its neighbours.
constexpr float FREE_SPOT_SPACING = 1.1f;
// Arcs towards a wanted point stop at this share of its distance from the
// reference point, so the search never ends up beside the reference.
constexpr float INNERMOST_ARC_SHARE = 0.6f;
// Arc reference vectors fall just short of their arc, so that a point on
// the outermost arc is never the wanted point itself, already refused.
constexpr float ARC_REFERENCE_SHARE = 0.99f;
// The outermost arc sweeps about 1.4 radians to each side.
constexpr float ARC_SWEEP = 2.8f;
// Neighbours on an arc stand this far apart beyond touching.
constexpr float ARC_GAP = 0.05f;

bool In_Playable_Box(const Vec2<float> &point) {
  const Server_Landscape *const landscape = Server_Landscape::Current();
  return landscape != nullptr && Path_Ground::In_Playable_Box(*landscape, point.x, point.y);
}

// No level, no claims: every spot is free.
bool Is_Free(const Vec2<float> &point, const float radius) {
  Movable_Level *const level = Movable_Level::Current();
  return level == nullptr || level->Claim_List().Is_Free(point, radius);
}

Vec2<float> Turned(Vec2<float> vector, const float angle) {
  vector.Rotate(angle);
  return vector;
}

// A circle round the reference point on which candidates are tried, each a
// step (radians) from the next.
struct Arc {
  float radius;
  Vec2<float> reference;
  float step;
};

}  // namespace

bool Server_Movable::Test_Destination(const Vec2<float> &from, const Vec2<float> &candidate, const float radius,
                                      const bool walkStraight) {
  if (!In_Playable_Box(candidate)) {
    return false;
  }
  if (walkStraight ? !Can_Walk_Straight(from, candidate) : !Can_Enter_Position(candidate)) {
    return false;
  }
  return Is_Free(candidate, radius);
}

bool Server_Movable::Find_Free_Destination(const Vec2<float> &centre, Vec2<float> &out, int32_t *const counter) {
  const bool centreEnterable = Can_Enter_Position(centre);
  const float step = Get_Radius() * FREE_SPOT_SPACING;
  Release_Destination_Claim();
  int32_t index = 0;
  for (int32_t ring = 0; ring < FREE_SPOT_RINGS; ++ring) {
    const int32_t count = std::max(1, static_cast<int32_t>(TWO_PI * static_cast<float>(ring)));
    const float distance = 2.0f * static_cast<float>(ring) * step;
    for (int32_t i = 0; i < count; ++i, ++index) {
      if (counter != nullptr && index < *counter) {
        continue;
      }
      const float angle = static_cast<float>(i) * TWO_PI / static_cast<float>(count);
      const Vec2<float> candidate = {centre.x + distance * std::cos(angle), centre.y + distance * std::sin(angle)};
      if (Test_Destination(centre, candidate, step, centreEnterable)) {
        out = candidate;
        if (counter != nullptr) {
          *counter = index + 1;
        }
        return true;
      }
    }
  }
  out = centre;
  return false;
}

bool Server_Movable::Nearest_Valid_Position_Towards(const Vec2<float> &wanted, const Vec2<float> &reference,
                                                    Vec2<float> &out) {
  const bool wantedEnterable = Can_Enter_Position(wanted);
  Release_Destination_Claim();
  const float radius = Get_Radius();
  const auto valid = [&](const Vec2<float> &point) { return Test_Destination(wanted, point, radius, wantedEnterable); };
  if (valid(wanted)) {
    out = wanted;
    return true;
  }
  const Vec2<float> toWanted = {wanted.x - reference.x, wanted.y - reference.y};
  const float distance = toWanted.Length();
  // With the wanted point on the reference there are no arcs to walk.
  if (!(distance > 0.0f) || !std::isfinite(distance)) {
    return false;
  }
  const float spacing = (radius + ARC_GAP) * 2.0f;
  const Vec2<float> unit = {toWanted.x / distance, toWanted.y / distance};
  std::vector<Arc> arcs = {{distance,
                            {ARC_REFERENCE_SHARE * toWanted.x, ARC_REFERENCE_SHARE * toWanted.y},
                            spacing / distance}};
  const int32_t iterations = static_cast<int32_t>((ARC_SWEEP / arcs.front().step + 1.0f) * 0.5f);
  const auto tryAt = [&](const Arc &arc, const float angle) {
    const Vec2<float> offset = Turned(arc.reference, angle);
    const Vec2<float> point = {reference.x + offset.x, reference.y + offset.y};
    if (!valid(point)) {
      return false;
    }
    out = point;
    return true;
  };
  for (int32_t i = 0; i < iterations; ++i) {
    const float inner = arcs.back().radius - spacing;
    if (inner >= INNERMOST_ARC_SHARE * distance) {
      arcs.push_back({inner, {ARC_REFERENCE_SHARE * inner * unit.x, ARC_REFERENCE_SHARE * inner * unit.y},
                      spacing / inner});
    }
    // Inner arcs join the sweep one iteration later each and lag behind
    // it; odd arcs stand half a step off their neighbours.
    for (size_t j = 0; j < arcs.size(); ++j) {
      const Arc &arc = arcs[j];
      const float k = static_cast<float>(i - static_cast<int32_t>(j));
      if (j % 2 == 1) {
        if (tryAt(arc, (k + 0.5f) * arc.step) || tryAt(arc, -(k + 0.5f) * arc.step)) {
          return true;
        }
      } else if (j + 1 == arcs.size()) {
        if (tryAt(arc, 0.0f)) {
          return true;
        }
      } else if (tryAt(arc, k * arc.step) || tryAt(arc, -k * arc.step)) {
        return true;
      }
    }
  }
  return false;
}
