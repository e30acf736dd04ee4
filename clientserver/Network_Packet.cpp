/*
 * Writes and reads typed values over one bit stream. The stream carries no field marks, so a
 * reader must make the matching calls in the writer's order. Two things outside the stream must
 * also agree on both sides: the current map, for positions, and the packet's time stamp, for time
 * offsets and the animation states that contain one. A read past the end shows in the stream's
 * error state.
 */
#include "clientserver/Network_Packet.h"

#include "clientserver/Map_Play_Area.h"
#include "core/Text_Encoding.h"
#include "v/Structures/Emulated_renderable.h"

#include <cmath>

namespace {

// A fraction of the play area's extent in 16 bits, truncated.
uint32_t Map_Fraction(const float value, const float maximum) {
  const float scaled = value / maximum * 65536.0f;
  // Written as a negated comparison so that an undefined value also ends up here, not in the cast
  // below.
  if (!(scaled > 0.0f)) {
    return 0;
  }
  // Capped so that the result fits 16 bits; a value close to the maximum could otherwise round up
  // to 65536 and spill into the neighbouring coordinate.
  return scaled >= 65535.0f ? 65535u : static_cast<uint32_t>(scaled);
}

// The upper edges are outside: a point exactly on maxX travels as floats.
bool Inside(const Map_Play_Area::Box &area, const float x, const float z) {
  return area.minX <= x && x < area.maxX && area.minZ <= z && z < area.maxZ;
}

std::string_view Up_To_Nul(const std::string_view text) { return text.substr(0, text.find('\0')); }

std::wstring_view Up_To_Nul(const std::wstring_view text) { return text.substr(0, text.find(L'\0')); }

}  // namespace

Network_Packet::Network_Packet(const uint32_t capacity) : stream(capacity) {}

Network_Packet::Network_Packet(const uint8_t *bytes, const uint32_t count) : stream(count) {
  if (bytes != nullptr && count <= Bit_Stream::MAX_BYTES) {
    stream.Write_Bits(bytes, count * 8);
  }
}

// The time stamp goes too, so it must be set again before the next offset is written.
void Network_Packet::Reset() {
  stream.Clear();
  timeStamped = false;
  timeStamp = 0;
  received = false;
}

void Network_Packet::Set_Time_Stamp(const uint32_t milliseconds) {
  timeStamped = true;
  timeStamp = milliseconds;
}

void Network_Packet::Write_Bytes(const void *source, const uint32_t n) {
  if (n <= Bit_Stream::MAX_BYTES) {
    stream.Write_Bits(source, n * 8);
  }
}

void Network_Packet::Write_String(const std::string_view text) {
  // An embedded NUL would end the text early on the reading side and leave
  // the rest of it to be misread as the following fields.
  const std::string_view written = Up_To_Nul(text);
  Write_Bytes(written.data(), static_cast<uint32_t>(written.size()));
  stream.Write_Value(0, 8);
}

void Network_Packet::Write_C_String(const char *text) { Write_String(text != nullptr ? text : ""); }

void Network_Packet::Write_Wide_String(const std::wstring_view text) {
  // Sent as 16-bit units, so the wire form does not depend on the width of wchar_t.
  const std::u16string units = Wide_To_Utf16(Up_To_Nul(text));
  for (const char16_t unit : units) {
    stream.Write_Value(unit, 16);
  }
  stream.Write_Value(0, 16);
}

void Network_Packet::Write_Wide_Text(const wchar_t *text) { Write_Wide_String(text != nullptr ? text : L""); }

void Network_Packet::Write_Position(const float x, const float z) {
  // With a map, one bit tells whether 32 packed bits or two floats follow. Without one that bit is
  // not written at all, so the reader must have a map exactly when the writer had one.
  const Map_Play_Area *const map = Map_Play_Area::Current();
  if (map != nullptr) {
    const Map_Play_Area::Box &area = map->Play_Area();
    const bool inside = Inside(area, x, z);
    stream.Write_Bit(inside);
    if (inside) {
      stream.Write_Value((Map_Fraction(x, area.maxX) << 16) | Map_Fraction(z, area.maxZ), 32);
      return;
    }
  }
  Write_Float(x);
  Write_Float(z);
}

void Network_Packet::Write_Offset_Delta(const uint32_t time) {
  // The difference is taken unsigned and then read as signed, so it survives a wrap of the clock.
  // The shift counts steps of 16 and rounds down: 40 later gives 2, and 1 earlier gives -1.
  const int32_t units = static_cast<int32_t>(time - timeStamp) >> 4;
  stream.Write_Bit(units == 0);
  if (units == 0) {
    return;
  }
  stream.Write_Bit(units >= 0);
  const int32_t magnitude = units < 0 ? -units : units;
  // Each bit from here on asks whether the next larger range is enough. A magnitude of 300 writes
  // 0, then 1, then its place within 256 to 1024. Read_Offset_Delta mirrors these limits, so both
  // must change together.
  stream.Write_Bit(magnitude < 256);
  if (magnitude < 256) {
    stream.Write_Ranged(magnitude, 1, 255);
    return;
  }
  stream.Write_Bit(magnitude <= 1024);
  if (magnitude <= 1024) {
    stream.Write_Ranged(magnitude, 256, 1024);
    return;
  }
  stream.Write_Bit(magnitude <= 2048);
  if (magnitude <= 2048) {
    stream.Write_Ranged(magnitude, 1025, 2048);
    return;
  }
  Write_Int32(magnitude);
}

void Network_Packet::Read_Bytes(void *destination, const uint32_t n) {
  if (n <= Bit_Stream::MAX_BYTES) {
    stream.Read_Bits(destination, n * 8);
  }
}

void Network_Packet::Read_String(std::string &text) {
  text.clear();
  // Gathered a run at a time: names are read in every other message.
  char run[32];
  uint32_t length = 0;
  for (;;) {
    const uint32_t byte = stream.Read_Value(8);
    // Checked before the value, which means nothing after a failed read. The caller then gets an
    // empty text, not the part read so far.
    if (stream.Has_Error()) {
      text.clear();
      return;
    }
    if (byte == 0) {
      text.append(run, length);
      return;
    }
    run[length++] = static_cast<char>(byte);
    // A full run is moved to the text before the next character would overrun it.
    if (length == sizeof run) {
      text.append(run, length);
      length = 0;
    }
  }
}

void Network_Packet::Read_Wide_String(std::wstring &text) {
  text.clear();
  // Converted only once complete, so that a surrogate pair is never split between two conversions.
  std::u16string units;
  for (;;) {
    const uint32_t unit = stream.Read_Value(16);
    if (stream.Has_Error()) {
      return;
    }
    if (unit == 0) {
      break;
    }
    units.push_back(static_cast<char16_t>(unit));
  }
  text = Utf16_To_Wide(units);
}

void Network_Packet::Read_Position(float &x, float &z) {
  const Map_Play_Area *const map = Map_Play_Area::Current();
  // The order matters: without a map no bit is consumed, just as Write_Position writes none.
  if (map != nullptr && stream.Read_Bit()) {
    const Map_Play_Area::Box &area = map->Play_Area();
    const uint32_t fractions = stream.Read_Value(32);
    constexpr float UNIT = 1.0f / 65536.0f;
    // The fraction counts from 0, not from minX: 16384 with a maxX of 400 gives 100.
    x = static_cast<float>(fractions >> 16) * UNIT * area.maxX;
    z = static_cast<float>(fractions & 0xFFFF) * UNIT * area.maxZ;
    return;
  }
  x = Read_Float();
  z = Read_Float();
}

uint32_t Network_Packet::Read_Offset_Delta() {
  if (stream.Read_Bit()) {
    return timeStamp;
  }
  const bool forward = stream.Read_Bit();
  uint32_t magnitude = 0;
  if (stream.Read_Bit()) {
    magnitude = static_cast<uint32_t>(stream.Read_Ranged(1, 255));
  } else if (stream.Read_Bit()) {
    magnitude = static_cast<uint32_t>(stream.Read_Ranged(256, 1024));
  } else if (stream.Read_Bit()) {
    magnitude = static_cast<uint32_t>(stream.Read_Ranged(1025, 2048));
  } else {
    magnitude = stream.Read_Value(32);
  }
  // Steps back to time units; what the writer's shift dropped is not recovered, so 40 returns as
  // 32.
  const uint32_t span = magnitude * 16;
  return forward ? timeStamp + span : timeStamp - span;
}

namespace {

constexpr uint32_t TRAVELLING_FLAGS = Emulated_renderable::PLAY_ONCE | Emulated_renderable::HOLD_AT_PERCENTAGE;
// The largest result of dividing a 32-bit number by 16.
constexpr int32_t OFFSET_UNITS_MAX = (1 << 28) - 1;
constexpr float SPEED_BYTE_SCALE = 128.0f;
constexpr float SPEED_BYTE_UNIT = 0.0078125f;
// 65535 / 8: spreads the eight units between 2 and 10 over 16 bits.
constexpr float SPEED_WORD_SCALE = 8191.875f;
constexpr float SPEED_WORD_UNIT = 0.00012207218f;  // the float nearest 8 / 65535

void Pack_Speed(const float speed, Network_Packet &packet) {
  // A negative or undefined speed has no place in the two short forms and
  // travels as the raw float, which every reader takes as it is.
  const bool byteForm = speed >= 0.0f && speed < 2.0f;
  packet.Write_Bit(byteForm);
  if (byteForm) {
    const long rounded = std::lround(speed * SPEED_BYTE_SCALE);
    // A speed just under 2 rounds to 256, which a byte would turn into 0; it is sent as 255.
    const uint8_t byte = static_cast<uint8_t>(rounded > 255 ? 255 : rounded);
    packet.Write_Bytes(&byte, 1);
    return;
  }
  const bool wordForm = speed >= 2.0f && speed < 10.0f;
  packet.Write_Bit(wordForm);
  if (wordForm) {
    const uint16_t units = static_cast<uint16_t>(std::lround((speed - 2.0f) * SPEED_WORD_SCALE));
    packet.Stream().Write_Value(units, 16);
    return;
  }
  packet.Write_Float(speed);
}

float Unpack_Speed(Network_Packet &packet) {
  if (packet.Read_Bit()) {
    return static_cast<float>(packet.Stream().Read_Value(8)) * SPEED_BYTE_UNIT;
  }
  if (packet.Read_Bit()) {
    return 2.0f + static_cast<float>(packet.Stream().Read_Value(16)) * SPEED_WORD_UNIT;
  }
  return packet.Read_Float();
}

}  // namespace

void Pack_Animation_State(const Emulated_renderable &timing, Network_Packet &packet) {
  packet.Write_Bit((timing.flags & Emulated_renderable::PLAY_ONCE) != 0);
  const bool holding = (timing.flags & Emulated_renderable::HOLD_AT_PERCENTAGE) != 0;
  packet.Write_Bit(holding);
  if (holding) {
    packet.Write_Ranged(timing.holdPercentage, 0, 100);
  }
  // Relative to the packet's time stamp, which must be set by now.
  packet.Write_Offset_Delta(timing.start);
  Pack_Speed(timing.speed, packet);
  // Divided as unsigned, so a negative offset survives: -16 becomes 268435455, and the reader's
  // multiplication by 16 wraps back to -16. The remainder is dropped, so 100 arrives as 96.
  const uint32_t offsetUnits = static_cast<uint32_t>(timing.offset) / 16;
  packet.Write_Bit(offsetUnits != 0);
  if (offsetUnits != 0) {
    packet.Write_Ranged(static_cast<int32_t>(offsetUnits), 0, OFFSET_UNITS_MAX);
  }
}

void Unpack_Animation_State(Network_Packet &packet, Emulated_renderable &timing) {
  // Replaces only the two flags that travel; the others keep the receiver's values.
  uint32_t flags = timing.flags & ~TRAVELLING_FLAGS;
  if (packet.Read_Bit()) {
    flags |= Emulated_renderable::PLAY_ONCE;
  }
  const bool holding = packet.Read_Bit();
  if (holding) {
    flags |= Emulated_renderable::HOLD_AT_PERCENTAGE;
  }
  timing.flags = flags;
  // Without a hold no percentage was sent, and an earlier one is cleared.
  timing.holdPercentage = holding ? static_cast<uint8_t>(packet.Read_Ranged(0, 100)) : 0;
  timing.start = packet.Read_Offset_Delta();
  timing.speed = Unpack_Speed(packet);
  const uint32_t offsetUnits = packet.Read_Bit() ? static_cast<uint32_t>(packet.Read_Ranged(0, OFFSET_UNITS_MAX)) : 0;
  timing.offset = static_cast<int32_t>(offsetUnits * 16);
}
