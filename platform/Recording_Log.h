#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Recording_Device;

// One call made to a recording system, device, texture or buffer. Integer
// arguments in call order (enumerations by their values, floats by their
// bit patterns, resources by the id the log gave them, 0 for none). Draws
// keep copies of the vertices (in data) and indices they used, loads from
// memory the source bytes.
struct Recorded_Call {
  std::string name;
  std::vector<uint32_t> args;
  std::vector<uint8_t> data;
  std::vector<uint16_t> indices;

  float Float_Arg(size_t index) const;
  // "name(a, b, ...)", for messages and whole-sequence comparisons.
  std::string Text() const;
};

// The calls of a Recording_System and everything made from it, in order,
// shared by all of them so that one sequence shows how they interleave.
class Recording_Log {
 public:
  void Add(Recorded_Call call) { calls.push_back(std::move(call)); }
  // A new last call of that name and those arguments, with no data or
  // indices yet. It takes the name and argument storage of a cleared call
  // when there is one.
  Recorded_Call &Add(std::string_view name, std::initializer_list<uint32_t> args);
  // Gives a call about to copy data or indices the buffers of a cleared
  // call's copies, the first cleared first: a device drawing frame after
  // frame into a log emptied between the frames copies its draws without
  // allocating, even when the calls between the draws change.
  void Take_Buffers(Recorded_Call &call);
  const std::vector<Recorded_Call> &Calls() const { return calls; }
  std::vector<std::string> Texts() const;
  // The calls of that name, in order.
  std::vector<const Recorded_Call *> Find(std::string_view name) const;
  size_t Count(std::string_view name) const;
  void Clear();

  // Ids of recorded resources start at 1; 0 stands for none.
  uint32_t Next_Id() { return ++lastId; }

  // The device made by the system that still exists, or none: what a test
  // loses or inspects while the code under test owns the device.
  Recording_Device *Current_Device() const { return currentDevice; }
  void Set_Current_Device(Recording_Device *device) { currentDevice = device; }

 private:
  std::vector<Recorded_Call> calls;
  // Cleared calls, kept for their storage, and the buffers of their copies;
  // the next to hand out last.
  std::vector<Recorded_Call> spare;
  std::vector<std::vector<uint8_t>> spareData;
  std::vector<std::vector<uint16_t>> spareIndices;
  uint32_t lastId = 0;
  Recording_Device *currentDevice = nullptr;
};

}  // namespace platform
