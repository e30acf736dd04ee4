#pragma once

#include "clientserver/Bit_Stream.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

class Emulated_renderable;

// One game message, or a whole received frame being read message by message.
// Messages carry no length: each reader must take exactly the bits its writer
// gave, in the same order and with the same ranges. A read past the end gives
// zeros and raises Has_Error, so a receiver drops what it was reading.
class Network_Packet {
 public:
  // The capacity every message is built with; it grows when needed.
  static constexpr uint32_t MESSAGE_CAPACITY = 1024;

  explicit Network_Packet(uint32_t capacity);
  // A copy of count received bytes, ready to be read.
  Network_Packet(const uint8_t *bytes, uint32_t count);
  virtual ~Network_Packet() = default;

  // Empties the packet for the next message, unstamped and not received; the
  // buffer keeps the size it has grown to, so a packet reused for message
  // after message allocates nothing.
  void Reset();

  // Server milliseconds that times in this packet are written against.
  void Set_Time_Stamp(uint32_t milliseconds);
  void Set_Received() { received = true; }

  Bit_Stream &Stream() { return stream; }
  const Bit_Stream &Stream() const { return stream; }
  bool Is_Time_Stamped() const { return timeStamped; }
  uint32_t Time_Stamp() const { return timeStamp; }
  bool Is_Received() const { return received; }
  bool Has_Error() const { return stream.Has_Error(); }

  // n-byte values travel bit-exactly in their little-endian byte order.
  void Write_Bytes(const void *source, uint32_t n);
  void Write_Int32(int32_t value) { stream.Write_Value(static_cast<uint32_t>(value), 32); }
  void Write_Float(float value) { stream.Write_Value(std::bit_cast<uint32_t>(value), 32); }
  // Text up to its first NUL, then one 0 byte.
  void Write_String(std::string_view text);
  void Write_C_String(const char *text);
  // UTF-16 code units up to the first NUL, then one 0 unit.
  void Write_Wide_String(std::wstring_view text);
  void Write_Wide_Text(const wchar_t *text);
  void Write_Bit(bool bit) { stream.Write_Bit(bit); }
  void Write_Ranged(int32_t value, int32_t lo, int32_t hi) { stream.Write_Ranged(value, lo, hi); }
  // A point on the ground: 33 bits inside the play area, else two floats.
  void Write_Position(float x, float z);
  // A time relative to this packet's stamp, in units of 16 ms.
  void Write_Offset_Delta(uint32_t time);

  void Read_Bytes(void *destination, uint32_t n);
  int32_t Read_Int32() { return static_cast<int32_t>(stream.Read_Value(32)); }
  float Read_Float() { return std::bit_cast<float>(stream.Read_Value(32)); }
  // Both leave the text empty when the stream ends before the terminator.
  void Read_String(std::string &text);
  void Read_Wide_String(std::wstring &text);
  bool Read_Bit() { return stream.Read_Bit(); }
  int32_t Read_Ranged(int32_t lo, int32_t hi) { return stream.Read_Ranged(lo, hi); }
  void Read_Position(float &x, float &z);
  uint32_t Read_Offset_Delta();

 private:
  Bit_Stream stream;
  bool timeStamped = false;
  uint32_t timeStamp = 0;
  bool received = false;
};

// The animation clock of a physical object: two flag bits, the hold
// percentage, the start against the packet's stamp, the speed in 9, 18 or 34
// bits and the offset in 16 ms units.
void Pack_Animation_State(const Emulated_renderable &timing, Network_Packet &packet);
void Unpack_Animation_State(Network_Packet &packet, Emulated_renderable &timing);
