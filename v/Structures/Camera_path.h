#pragma once

#include "core/Matrix3x4_template.h"
#include "core/Quaternion.h"
#include "core/Vec3.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class Spatial;

// A timed list of camera keys played back smoothly: the rotation turns by
// spherical interpolation, the position follows a Catmull-Rom spline through
// the inner keys. A path is read from a "CPth" file or built in memory key by
// key; the camera that plays it sets its start.
class Camera_path {
 public:
  // One key, 32 bytes in the file: time (u32 ms from the path's start),
  // rotation (four floats, w first), position (three floats).
  struct Key {
    uint32_t time = 0;
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3<float> position{0.0f, 0.0f, 0.0f};
  };

  // "CPth" read as a little-endian u32.
  static constexpr uint32_t MAGIC = 0x68745043u;
  static constexpr uint32_t VERSION = 1;
  static constexpr uint32_t HEADER_BYTES = 16;
  static constexpr uint32_t KEY_BYTES = 32;

  Camera_path();
  ~Camera_path();
  Camera_path(const Camera_path &) = delete;
  Camera_path &operator=(const Camera_path &) = delete;

  // Reads the file of the game's relative name through the file manager.
  // ok is true only when the whole file read; otherwise the path has no keys
  // and Error names the file and what was wrong with it.
  void Read(const std::wstring &name, bool &ok);
  // The same from bytes already in memory; name is only for the error.
  bool Read_Bytes(std::span<const uint8_t> bytes, const std::string &name);
  // The file form of the path's keys and duration.
  std::vector<uint8_t> File_Bytes() const;
  const std::string &Error() const { return error; }

  // Appends a key delta milliseconds after the last one (the first key's
  // delta is not used) at the spatial's position, turned by its angles.
  void Append_Key(const Spatial &spatial, uint32_t delta);
  // The camera matrix at a clock time. Past the end a looping path wraps
  // once, a path that does not loop holds its last key. A path without keys
  // leaves out as it was.
  void Evaluate(uint32_t time, Matrix3x4_template<float> &out);
  // Whether a path that does not loop has run past its duration.
  bool Finished(uint32_t time) const;

  uint32_t Duration() const { return duration; }
  uint32_t Key_Count() const { return static_cast<uint32_t>(keys.size()); }
  std::span<const Key> Keys() const { return keys; }
  uint32_t Start() const { return start; }
  void Set_Start(uint32_t clockMilliseconds) { start = clockMilliseconds; }
  bool Is_From_File() const { return fromFile; }
  bool Loop() const { return loop; }
  void Set_Loop(bool on) { loop = on; }
  // With the loop on, the part before the second key plays only once.
  bool Loop_From_Second_Key() const { return loopFromSecondKey; }
  void Set_Loop_From_Second_Key(bool on) { loopFromSecondKey = on; }
  // The last key appended in memory, as position and angles; null for a
  // path read from a file or without appended keys.
  const Spatial *End_State() const { return endState.get(); }

 private:
  void Clear();
  void Place_Cursor(uint32_t elapsed);
  Vec3<float> Position_Between(size_t from, float fraction) const;

  uint32_t duration = 0;
  std::vector<Key> keys;
  size_t cursor = 0;
  uint32_t start = 0;
  bool fromFile = false;
  std::unique_ptr<Spatial> endState;
  bool loop = false;
  bool loopFromSecondKey = false;
  std::string error;
};
