/*
 * Answers where a model is and what its animation is doing at a world time, without drawing. The
 * start, speed and offset form the clock; timing queries map world time to animation time through
 * them, or divide by the speed to get back. Attachment points, switches and hit tests use a world
 * matrix built from position, scale and either the angles or the ground's tilt. Set the animation
 * before its speed or hold, since setting it resets both.
 */
#include "v/Structures/Emulated_renderable.h"

#include "v/Structures/Animation.h"
#include "v/Structures/Animation_cache.h"
#include "v/Structures/Footprint_tilt.h"
#include "v/Structures/Ground_heights.h"
#include "v/Structures/Mesh.h"
#include "v/Structures/Mesh_cache.h"
#include "v/Structures/Placed_box_hit.h"

#include <cmath>

namespace {

// Times stay far inside 64 bits; the clamp only keeps a wild speed from
// making the conversion undefined.
int64_t Trunc(const double value) {
  // Just under 2^63, about 9.22e18, so the cast stays in range; NaN also ends up at the upper
  // limit, as fmin passes over it.
  constexpr double LIMIT = 9.0e18;
  return static_cast<int64_t>(std::fmax(-LIMIT, std::fmin(LIMIT, value)));
}

}  // namespace

const Animation *Emulated_renderable::Playing() const {
  if (resource == nullptr || resource->bundle == nullptr || resource->bundle->mesh == nullptr) {
    return nullptr;
  }
  return resource->bundle->First();
}

const Mesh *Emulated_renderable::Model_Mesh() const {
  if (resource == nullptr || resource->bundle == nullptr || resource->bundle->mesh == nullptr) {
    return nullptr;
  }
  return resource->bundle->mesh->mesh.get();
}

void Emulated_renderable::Set_Animation(Animation_resource *const newResource, const uint32_t newStart) {
  resource = newResource;
  start = newStart;
  speed = 1.0f;
  offset = 0;
  holdPercentage = 0;
  flags &= ~(PLAY_ONCE | HOLD_AT_PERCENTAGE);
}

void Emulated_renderable::Set_Animation_Timed(Animation_resource *const newResource, const uint32_t newStart,
                                              const uint32_t duration) {
  // Comes first, because it puts the speed back to 1 and Playing reads the new resource.
  Set_Animation(newResource, newStart);
  const Animation *const animation = Playing();
  if (animation != nullptr && duration != 0 && animation->length != 0) {
    speed = static_cast<float>(animation->length) / static_cast<float>(duration);
  }
}

void Emulated_renderable::Set_Speed(const uint32_t t, const float newSpeed) {
  // The unsigned difference stays right when the clock wraps past 2^32 between start and t; t must
  // not lie before start.
  const double elapsed = static_cast<uint32_t>(t - start);
  // The two products are truncated separately, just as in Animation_Time, so its result at t does
  // not change: after 1000 ms, going from speed 1 to 2 makes the offset -1000, and 2000 - 1000 is
  // 1000 again.
  offset = static_cast<int32_t>(offset + Trunc(elapsed * speed) - Trunc(elapsed * newSpeed));
  speed = newSpeed;
}

uint32_t Emulated_renderable::Animation_Time(const uint32_t t) const {
  const double elapsed = static_cast<uint32_t>(t - start);
  return static_cast<uint32_t>(Trunc(elapsed * speed) + offset);
}

uint32_t Emulated_renderable::Animation_Time_Clamped(const uint32_t t) const {
  const uint32_t time = Animation_Time(t);
  const Animation *const animation = Playing();
  // A looping animation's time is returned as it is, not wrapped to the length.
  if (animation == nullptr || (flags & PLAY_ONCE) == 0) {
    return time;
  }
  double limit = animation->length;
  if ((flags & HOLD_AT_PERCENTAGE) != 0 && holdPercentage < 100) {
    limit = holdPercentage / 100.0 * animation->length;
  }
  return std::min(time, static_cast<uint32_t>(Trunc(limit)));
}

float Emulated_renderable::Animation_Duration() const {
  const Animation *const animation = Playing();
  if (animation == nullptr || speed == 0.0f) {
    return 0.0f;
  }
  return static_cast<float>(animation->length) / speed;
}

uint32_t Emulated_renderable::Animation_Length() const {
  const Animation *const animation = Playing();
  return animation == nullptr ? 0 : animation->length;
}

bool Emulated_renderable::Animation_Done_By(const uint32_t t) const {
  const Animation *const animation = Playing();
  if (animation == nullptr || speed == 0.0f ||
      ((flags & HOLD_AT_PERCENTAGE) != 0 && holdPercentage < 100)) {
    return false;
  }
  // Offset and length are turned into world time: start 1000, offset 0, length 3000 and speed 2
  // end at 2500, so the answer is true from 2501 on. For a looping animation the end of the first
  // cycle counts.
  return Trunc(start - offset / static_cast<double>(speed)) + Trunc(animation->length / static_cast<double>(speed)) <
         static_cast<int64_t>(t);
}

int64_t Emulated_renderable::Period() const {
  const Animation *const animation = Playing();
  if (animation == nullptr || speed <= 0.0f) {
    return 0;
  }
  // Can round down to 0, as a length of 1 at speed 2 does; callers test for 0 before taking a
  // remainder by it.
  return Trunc(animation->length / static_cast<double>(speed));
}

void Emulated_renderable::Set_Hold_Percentage(const uint32_t t, const float fraction) {
  const Animation *const animation = Playing();
  // A period other than 0 also means an animation with a length, so the division below is not by
  // zero.
  if ((flags & HOLD_AT_PERCENTAGE) != 0 && Period() != 0) {
    const double held = static_cast<uint32_t>(t - start) * static_cast<double>(speed);
    const double current = static_cast<double>(Trunc(held) + offset) / animation->length * 100.0;
    // Only a hold already reached, and now raised, moves the offset. With length 1000 held at 50
    // and 800 ms elapsed at speed 1, raising to 0.8 gives 500 - 800 = -300, so the model goes on
    // from 500 instead of jumping to 800.
    if (holdPercentage <= current && holdPercentage * 0.01 < fraction) {
      // Continues from where the animation was held.
      offset = static_cast<int32_t>(Trunc(holdPercentage * 0.01 * animation->length - held));
    }
  }
  // Both flags are needed: Animation_Time_Clamped looks at the hold only when PLAY_ONCE is set.
  flags |= PLAY_ONCE | HOLD_AT_PERCENTAGE;
  holdPercentage = static_cast<uint8_t>(std::lround(std::fmin(1.0f, std::fmax(0.0f, fraction)) * 100.0f));
}

uint32_t Emulated_renderable::Cycle_Ends_Between(std::vector<uint32_t> &out, uint32_t a, const uint32_t b) const {
  out.clear();
  const int64_t period = Period();
  if (period == 0) {
    return 0;
  }
  // World time at which the animation time is 0: start 1000, offset 500 and speed 2 give 750.
  const int64_t zero = Trunc(start + (0.0 - offset) / speed);
  if (Loop()) {
    if (a < zero) {
      if (b <= zero) {
        return 0;
      }
      a = static_cast<uint32_t>(zero);
    }
    // World milliseconds from that zero to a. With 1000 and a period of 400, the position in the
    // cycle is 200, so the first end is a + 200 and others follow every 400; an end exactly at a
    // is left out.
    const int64_t k = Trunc(Animation_Time(a) / static_cast<double>(speed));
    for (int64_t end = a + period - k % period; end <= b; end += period) {
      out.push_back(static_cast<uint32_t>(end));
    }
    return static_cast<uint32_t>(out.size());
  }
  const int64_t end = zero + period;
  if (a < zero || a >= end || b < end) {
    return 0;
  }
  if ((flags & HOLD_AT_PERCENTAGE) == 0 || holdPercentage >= 100) {
    out.push_back(static_cast<uint32_t>(end));
  }
  return static_cast<uint32_t>(out.size());
}

void Emulated_renderable::Report_Switches(std::vector<Animation_event> &out,
                                          const std::vector<std::pair<uint32_t, uint32_t>> &switches,
                                          const bool off, const int64_t from, const int64_t to,
                                          const int64_t windowStart, const Matrix3x4_template<float> &world) const {
  const Animation &animation = *Playing();
  const Mesh &mesh = *Model_Mesh();
  const int64_t period = Period();
  for (const auto &[point, worldTime] : switches) {
    // Position within the cycle. The range leaves out from and includes to, so neighbouring ranges
    // do not report a switch twice.
    const int64_t place = worldTime % period;
    if (place <= from || place > to) {
      continue;
    }
    const uint32_t animationTime = static_cast<uint32_t>(Trunc(worldTime * static_cast<double>(speed)));
    const Attachment_key key = animation.attachments.Key_At_Blended(point, animationTime);
    const Matrix3x4_template<float> matrix = key.To_Matrix(world);
    Animation_event event;
    // windowStart is the world time at which this cycle began, not the start of the caller's
    // window.
    event.time = static_cast<uint32_t>(windowStart + place);
    event.switchedOff = off ? 1 : 0;
    event.point = point;
    event.name = mesh.attachmentPoints[point]->name;
    event.position = {matrix.m[0][3], matrix.m[1][3], matrix.m[2][3]};
    out.push_back(std::move(event));
  }
}

uint32_t Emulated_renderable::Keys_Crossed(std::vector<Animation_event> &out, const uint32_t windowStart,
                                           const uint32_t windowEnd, const uint32_t tagId,
                                           const Ground_heights *const ground) const {
  const int64_t period = Period();
  if (period == 0) {
    return 0;
  }
  int64_t a = windowStart;
  int64_t b = windowEnd;
  const int64_t zero = Trunc(start - offset / static_cast<double>(speed));
  if ((flags & PLAY_ONCE) != 0) {
    if (zero + period < b) {
      b = zero + period;
    }
    if (a >= zero + period) {
      return 0;
    }
  }
  if (a < zero) {
    if (zero >= b) {
      return 0;
    }
    a = zero;
  }
  if (b <= a) {
    return 0;
  }
  std::vector<Animation_switch> on;
  std::vector<Animation_switch> off;
  Playing()->Collect_Switches(*Model_Mesh(), tagId, on, off);
  // Key times become world milliseconds from the cycle's start: a key at 1000 with speed 2 is at
  // 500.
  const auto to_world = [this](const std::vector<Animation_switch> &keys) {
    std::vector<std::pair<uint32_t, uint32_t>> world;
    for (const Animation_switch &key : keys) {
      world.emplace_back(key.point, static_cast<uint32_t>(Trunc(key.time / static_cast<double>(speed))));
    }
    return world;
  };
  const auto worldOn = to_world(on);
  const auto worldOff = to_world(off);
  // One matrix serves the whole window, so the events use the model's present place, not its place
  // at their times.
  const Matrix3x4_template<float> world = World_Matrix(ground);
  const size_t before = out.size();
  int64_t place = Trunc(Animation_Time(static_cast<uint32_t>(a)) / static_cast<double>(speed)) % period;
  int64_t extent = b - a;
  // Handles each cycle the window runs past. With period 1000, place 700 and extent 800, this
  // reports (700, 1000], then leaves (0, 500] for the step below. Events come cycle by cycle,
  // those switched off first, so they are not sorted by time.
  while (place + extent > period) {
    Report_Switches(out, worldOff, true, place, period, a - place, world);
    Report_Switches(out, worldOn, false, place, period, a - place, world);
    extent -= period - place;
    a += period - place;
    place = 0;
  }
  if (extent != 0) {
    Report_Switches(out, worldOff, true, place, place + extent, a - place, world);
    Report_Switches(out, worldOn, false, place, place + extent, a - place, world);
  }
  return static_cast<uint32_t>(out.size() - before);
}

uint32_t Emulated_renderable::Attachment_Points_By_Tag(std::vector<Attachment_point_place> &out,
                                                       const uint32_t tagId, const Ground_heights *const ground) const {
  const Mesh *const mesh = Model_Mesh();
  if (mesh == nullptr) {
    return 0;
  }
  const std::vector<uint32_t> indices = mesh->Attachment_Points_With_Tag(tagId);
  if (indices.empty()) {
    return 0;
  }
  const Matrix3x4_template<float> world = World_Matrix(ground);
  uint32_t count = 0;
  for (auto index = indices.rbegin(); index != indices.rend(); ++index) {
    const Attachment_point_factory::Manufacturer &point = *mesh->attachmentPoints[*index];
    if (point.restKey.active == 0) {
      continue;
    }
    const Matrix3x4_template<float> matrix = point.restKey.To_Matrix(world);
    out.push_back({{matrix.m[0][3], matrix.m[1][3], matrix.m[2][3]}, point.name, *index});
    ++count;
  }
  return count;
}

bool Emulated_renderable::Tilted_Rotation(const Ground_heights &ground, Matrix3x4_template<float> &matrix) const {
  Vec2<float> corner;
  Vec2<float> size;
  // Taken at animation time 0, so the tilt does not sway as the animation moves the footprint.
  Rest_Footprint(0, corner, size);
  corner.x *= scale.x;
  size.x *= scale.x;
  // The footprint lies in the model's x and z plane, so its y takes the z scale.
  corner.y *= scale.z;
  size.y *= scale.z;
  return Footprint_Tilt_Rotation(ground, position, heading, corner, size, matrix);
}

Matrix3x4_template<float> Emulated_renderable::World_Matrix(const Ground_heights *const ground) const {
  Matrix3x4_template<float> matrix = Matrix3x4_template<float>::Identity;
  const bool tilted = ground != nullptr && tiltToTerrain != 0 && Model_Mesh() != nullptr &&
                      Tilted_Rotation(*ground, matrix);
  if (!tilted) {
    Matrix3x4_Set_Rotation_From_Angles(matrix, pitch, heading);
  }
  matrix.m[0][3] = position.x;
  matrix.m[1][3] = position.y;
  matrix.m[2][3] = position.z;
  // Scales the columns of the axes, so the model is scaled before it is turned and the position
  // column stays as it is.
  if (scale != Vec3<float>::One) {
    for (int r = 0; r < 3; ++r) {
      matrix.m[r][0] *= scale.x;
      matrix.m[r][1] *= scale.y;
      matrix.m[r][2] *= scale.z;
    }
  }
  return matrix;
}

void Emulated_renderable::Footprint_At(const uint32_t t, Vec2<float> &corner, Vec2<float> &size) const {
  // In model units; the scale is not applied, unlike in Tilted_Rotation.
  Rest_Footprint(Animation_Time(t), corner, size);
}

void Emulated_renderable::Rest_Footprint(const uint32_t animationTime, Vec2<float> &corner, Vec2<float> &size) const {
  corner = {0.0f, 0.0f};
  size = {0.0f, 0.0f};
  if (const Animation *const animation = Playing()) {
    Vec3<float> corner3;
    Vec3<float> size3;
    animation->points.Footprint_At(corner3, size3, animationTime, false);
    corner = {corner3.x, corner3.z};
    size = {size3.x, size3.z};
  } else if (const Mesh *const mesh = Model_Mesh()) {
    corner = {mesh->box.corner.x, mesh->box.corner.z};
    size = {mesh->box.size.x, mesh->box.size.z};
  }
}

Box Emulated_renderable::Model_Box(const uint32_t t) const {
  Box box{};
  if (const Animation *const animation = Playing()) {
    animation->points.Bounds_At(box.corner, box.size, Animation_Time(t), Loop());
  } else if (const Mesh *const mesh = Model_Mesh()) {
    box = mesh->box;
  }
  return box;
}

float Emulated_renderable::Model_Height(const uint32_t t) const {
  const Box box = Model_Box(t);
  // Height of the box's top above the model's origin, not the box's own height: corner -0.5, size
  // 2 and scale 2 give 3.
  return (box.corner.y + box.size.y) * scale.y;
}

bool Emulated_renderable::Hit_Test(const Ray &segment, float &fraction, bool &startsInside, const uint32_t t,
                                   const Ground_heights *const ground) const {
  if (Model_Mesh() == nullptr) {
    return false;
  }
  return Segment_Hits_Placed_Box(World_Matrix(ground), Model_Box(t), segment, fraction, startsInside);
}
