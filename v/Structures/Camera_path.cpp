/*
 * Stores timed camera keys and turns a clock time into a camera matrix. Keys come from a file,
 * taken whole or not at all, or are appended one by one from a position and two angles. Evaluate
 * takes the time since start, wraps or holds it at the end, has Place_Cursor find the segment and
 * blends its two keys. That search relies on the keys standing in time order, and it resumes from
 * the last cursor, so steady playback does not rescan the list.
 */
#include "v/Structures/Camera_path.h"

#include "core/Catmull_Rom.h"
#include "core/Random_access_file.h"
#include "core/Text_Encoding.h"
#include "platform/Byte_Reader.h"
#include "v/Structures/Camera_orientation.h"
#include "v/Structures/Spatial.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>

namespace {

void Put_U32(std::vector<uint8_t> &out, const uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<uint8_t>(value >> shift));
  }
}

void Put_F32(std::vector<uint8_t> &out, const float value) { Put_U32(out, std::bit_cast<uint32_t>(value)); }

// The fields must be read in the order File_Bytes writes them; 4 + 16 + 12 bytes make up
// KEY_BYTES.
Camera_path::Key Read_Key(platform::Byte_Reader &reader) {
  Camera_path::Key key;
  key.time = reader.Read_U32();
  key.rotation.w = reader.Read_F32();
  key.rotation.x = reader.Read_F32();
  key.rotation.y = reader.Read_F32();
  key.rotation.z = reader.Read_F32();
  key.position.x = reader.Read_F32();
  key.position.y = reader.Read_F32();
  key.position.z = reader.Read_F32();
  return key;
}

Vec3<float> Blend(const Vec3<float> &a, const Vec3<float> &b, const float f) {
  return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f};
}

}  // namespace

// Constructor and destructor are defined here because the header only declares Spatial, and
// unique_ptr needs the full type to delete it.
Camera_path::Camera_path() = default;

Camera_path::~Camera_path() = default;

void Camera_path::Clear() {
  duration = 0;
  keys.clear();
  cursor = 0;
  start = 0;
}

void Camera_path::Read(const std::wstring &name, bool &ok) {
  std::string narrow;
  if (!Wide_To_Ansi(name, narrow)) {
    narrow = Wide_To_Utf8(name);
  }
  Random_access_file file;
  if (!file.Open(name, false)) {
    Clear();
    fromFile = true;
    error = "camera path \"" + narrow + "\": the file cannot be opened";
    ok = false;
    return;
  }
  ok = Read_Bytes(file.Get_Data(), narrow);
}

bool Camera_path::Read_Bytes(const std::span<const uint8_t> bytes, const std::string &name) {
  Clear();
  fromFile = true;
  error.clear();
  // Keys taken before the fault are dropped too, so a refused file leaves an empty path, which
  // Evaluate ignores.
  const auto refuse = [&](const std::string &why) {
    Clear();
    error = "camera path \"" + name + "\": " + why;
    return false;
  };
  platform::Byte_Reader reader(bytes);
  const uint32_t magic = reader.Read_U32();
  const uint32_t version = reader.Read_U32();
  const uint32_t count = reader.Read_U32();
  const uint32_t length = reader.Read_U32();
  if (!reader.Ok()) {
    return refuse("the file ends inside its header");
  }
  if (magic != MAGIC) {
    return refuse("not a camera path (no \"CPth\")");
  }
  if (version != VERSION) {
    return refuse("version " + std::to_string(version) + ", only 1 is read");
  }
  // A count the file cannot hold is refused before anything is allocated.
  if (static_cast<uint64_t>(count) * KEY_BYTES > reader.Remaining()) {
    // The product is taken in 64 bits: in 32 bits, 0x08000000 keys of 32 bytes would wrap to 0 and
    // pass.
    return refuse(std::to_string(count) + " keys do not fit in the file");
  }
  keys.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const Key key = Read_Key(reader);
    // The flight blends between neighbours in time order; a value that is
    // no finite number would reach the camera's matrix.
    const float values[] = {key.rotation.w, key.rotation.x, key.rotation.y, key.rotation.z,
                            key.position.x, key.position.y, key.position.z};
    if (!std::all_of(std::begin(values), std::end(values), [](const float v) { return std::isfinite(v); })) {
      return refuse("key " + std::to_string(i) + " holds a number that is not finite");
    }
    // Equal times pass and make a cut: the view jumps to the later key at that moment.
    if (!keys.empty() && key.time < keys.back().time) {
      return refuse("key " + std::to_string(i) + " at " + std::to_string(key.time) + " ms comes before key " +
                    std::to_string(i - 1) + " at " + std::to_string(keys.back().time) + " ms");
    }
    keys.push_back(key);
  }
  // The length is the header's and is not compared with the last key's time: a longer one holds
  // the last key, a shorter one ends playback before it.
  duration = length;
  return true;
}

std::vector<uint8_t> Camera_path::File_Bytes() const {
  std::vector<uint8_t> out;
  out.reserve(HEADER_BYTES + KEY_BYTES * keys.size());
  Put_U32(out, MAGIC);
  Put_U32(out, VERSION);
  Put_U32(out, static_cast<uint32_t>(keys.size()));
  Put_U32(out, duration);
  for (const Key &key : keys) {
    Put_U32(out, key.time);
    Put_F32(out, key.rotation.w);
    Put_F32(out, key.rotation.x);
    Put_F32(out, key.rotation.y);
    Put_F32(out, key.rotation.z);
    Put_F32(out, key.position.x);
    Put_F32(out, key.position.y);
    Put_F32(out, key.position.z);
  }
  return out;
}

// The duration doubles as the newest key's time: on an empty path, deltas of 70, 500 and 300 give
// keys at 0, 500 and 800 ms.
void Camera_path::Append_Key(const Spatial &spatial, const uint32_t delta) {
  if (keys.empty()) {
    duration = 0;
  } else {
    duration += delta;
  }
  cursor = 0;
  Key key;
  key.time = duration;
  key.position = spatial.position;
  key.rotation = Quaternion::From_Matrix(Camera_Orientation(spatial.pitch, spatial.heading, spatial.position));
  keys.push_back(key);
  if (endState == nullptr) {
    endState = std::make_unique<Spatial>();
  }
  endState->position = spatial.position;
  endState->pitch = spatial.pitch;
  endState->heading = spatial.heading;
}

// Strictly past the end: with start 1000 and duration 500, time 1500 still shows the end and 1501
// is finished. The unsigned difference stays right when the clock wraps.
bool Camera_path::Finished(const uint32_t time) const { return !loop && duration < time - start; }

// Leaves the cursor on the key that opens the segment holding elapsed. With keys at 0, 100, 200,
// 200 and 300, 150 gives index 1 and 200 gives index 3. Going back in time, as a loop does,
// restarts the search at 0.
void Camera_path::Place_Cursor(const uint32_t elapsed) {
  if (cursor >= keys.size() || keys[cursor].time > elapsed) {
    cursor = 0;
  }
  while (cursor + 1 < keys.size() && keys[cursor].time != elapsed && keys[cursor + 1].time < elapsed) {
    ++cursor;
  }
  // A key at exactly the time is shown as it is; of keys that share that
  // time, the last.
  while (cursor + 1 < keys.size() && keys[cursor + 1].time == elapsed) {
    ++cursor;
  }
}

Vec3<float> Camera_path::Position_Between(const size_t from, const float fraction) const {
  const Vec3<float> &a = keys[from].position;
  const Vec3<float> &b = keys[from + 1].position;
  // Two equal keys mean standing still; the spline could swing away from the point under the pull
  // of the outer keys.
  if (a == b) {
    return a;
  }
  // The first and the last segment have no key beyond them to bend towards.
  if (keys.size() > 3 && from > 0 && from + 2 < keys.size()) {
    const Vec3<float> &before = keys[from - 1].position;
    const Vec3<float> &after = keys[from + 2].position;
    return {Catmull_Rom({before.x, a.x, b.x, after.x}, fraction), Catmull_Rom({before.y, a.y, b.y, after.y}, fraction),
            Catmull_Rom({before.z, a.z, b.z, after.z}, fraction)};
  }
  return Blend(a, b, fraction);
}

void Camera_path::Evaluate(const uint32_t time, Matrix3x4_template<float> &out) {
  if (keys.empty()) {
    return;
  }
  uint32_t elapsed = time - start;
  if (elapsed > duration) {
    if (loop) {
      // Moving start along with elapsed keeps the next calls in the new lap. With a duration of
      // 1000 and the second key at 200, elapsed 1050 becomes 50 and then 250, so later laps last
      // 800 ms.
      start += duration;
      elapsed -= duration;
      if (loopFromSecondKey && keys.size() > 1) {
        start -= keys[1].time;
        elapsed += keys[1].time;
      }
    } else {
      elapsed = duration;
    }
  }
  Place_Cursor(elapsed);
  const Key &from = keys[cursor];
  if (from.time == elapsed || cursor + 1 == keys.size()) {
    Matrix3x4_From_Quaternion(out, from.rotation);
    out.m[0][3] = from.position.x;
    out.m[1][3] = from.position.y;
    out.m[2][3] = from.position.z;
    return;
  }
  const Key &to = keys[cursor + 1];
  // Equal times give the later key; a first key later than the time holds.
  float fraction = 1.0f;
  if (to.time > from.time) {
    // Signed arithmetic matters before the first key: with keys at 100 and 200, elapsed 40 gives
    // -0.6, which the clamp turns into 0.
    fraction = static_cast<float>(static_cast<double>(static_cast<int64_t>(elapsed) - from.time) /
                                  static_cast<double>(to.time - from.time));
    fraction = std::clamp(fraction, 0.0f, 1.0f);
  }
  Matrix3x4_From_Quaternion(out, Quaternion::Slerp(from.rotation, to.rotation, fraction));
  const Vec3<float> position = Position_Between(cursor, fraction);
  out.m[0][3] = position.x;
  out.m[1][3] = position.y;
  out.m[2][3] = position.z;
}
