#pragma once

#include "core/Box.h"
#include "core/Matrix3x4_template.h"
#include "core/Ray.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "v/Structures/Directional.h"
#include "v/Structures/Footprint_tilt.h"

#include <cstdint>
#include <string>
#include <vector>

class Animation;
class Ground_heights;
class Mesh;
struct Animation_resource;

// A point of a model switching on or off during a window of world time.
struct Animation_event {
  uint32_t time = 0;
  // 1 when the point became inactive, 0 when it became active.
  uint32_t switchedOff = 0;
  uint32_t point = 0;
  std::string name;
  Vec3<float> position{};
};

// An attachment point's place in the world.
struct Attachment_point_place {
  Vec3<float> position{};
  std::string name;
  uint32_t point = 0;
};

// A model that the server simulates without drawing it: the clock mapping
// (the animation time at world time t is trunc((t - start) x speed) +
// offset, all times in milliseconds) and the place of the model, from which
// timing, attachment points and bounds are answered on demand. The first
// animation of the resource's bundle is the one played. The drawn
// renderable keeps the same timing fields.
class Emulated_renderable : public Directional {
 public:
  // Time is clamped at the end of the animation instead of wrapping.
  static constexpr uint32_t PLAY_ONCE = 1u << 0;
  // The animation stops at holdPercentage of its length.
  static constexpr uint32_t HOLD_AT_PERCENTAGE = 1u << 1;
  // Steeper ground tilts a model by this much only (33 degrees).
  static constexpr float MAX_TILT = MAX_FOOTPRINT_TILT;

  // Borrows the resource; its owner keeps the reference.
  void Set_Animation(Animation_resource *resource, uint32_t start);
  // Plays the animation over duration world milliseconds; a duration of 0
  // keeps the animation's own pace.
  void Set_Animation_Timed(Animation_resource *resource, uint32_t start, uint32_t duration);
  // Keeps the animation time at t.
  void Set_Speed(uint32_t t, float newSpeed);
  void Set_Hold_Percentage(uint32_t t, float fraction);
  void Set_Tilt_To_Terrain(uint8_t tilt) { tiltToTerrain = tilt; }

  uint32_t Animation_Time(uint32_t t) const;
  uint32_t Animation_Time_Clamped(uint32_t t) const;
  float Animation_Duration() const;
  uint32_t Animation_Length() const;
  bool Animation_Done_By(uint32_t t) const;

  // World times in [a, b] at which a cycle ends; their number.
  uint32_t Cycle_Ends_Between(std::vector<uint32_t> &out, uint32_t a, uint32_t b) const;
  // The switches of the points of a tag within (a, b]; their number.
  uint32_t Keys_Crossed(std::vector<Animation_event> &out, uint32_t a, uint32_t b, uint32_t tagId,
                        const Ground_heights *ground) const;
  // The active points of a tag in their rest pose, last point first.
  uint32_t Attachment_Points_By_Tag(std::vector<Attachment_point_place> &out, uint32_t tagId,
                                    const Ground_heights *ground) const;

  Matrix3x4_template<float> World_Matrix(const Ground_heights *ground) const;
  void Footprint_At(uint32_t t, Vec2<float> &corner, Vec2<float> &size) const;
  float Model_Height(uint32_t t) const;
  bool Hit_Test(const Ray &segment, float &fraction, bool &startsInside, uint32_t t,
                const Ground_heights *ground) const;

  uint32_t flags = 0;
  uint8_t holdPercentage = 0;  // 0 to 100
  uint32_t start = 0;          // world time at which the animation started
  float speed = 1.0f;          // animation milliseconds per world millisecond
  int32_t offset = 0;          // animation milliseconds added after scaling
  Animation_resource *resource = nullptr;
  Vec3<float> position{};
  Vec3<float> scale = Vec3<float>::One;
  uint8_t tiltToTerrain = 0;

 private:
  const Animation *Playing() const;
  const Mesh *Model_Mesh() const;
  bool Loop() const { return (flags & PLAY_ONCE) == 0; }
  // World milliseconds a cycle takes; 0 when nothing plays or it cannot be
  // timed (a length or speed of 0).
  int64_t Period() const;
  bool Tilted_Rotation(const Ground_heights &ground, Matrix3x4_template<float> &matrix) const;
  Box Model_Box(uint32_t t) const;
  // The footprint at an animation time, not looping; the mesh's without an
  // animation.
  void Rest_Footprint(uint32_t animationTime, Vec2<float> &corner, Vec2<float> &size) const;
  void Report_Switches(std::vector<Animation_event> &out, const std::vector<std::pair<uint32_t, uint32_t>> &switches,
                       bool off, int64_t from, int64_t to, int64_t windowStart,
                       const Matrix3x4_template<float> &world) const;
};
