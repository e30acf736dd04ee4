#pragma once

#include <cstdint>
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
  const std::vector<Recorded_Call> &Calls() const { return calls; }
  std::vector<std::string> Texts() const;
  // The calls of that name, in order.
  std::vector<const Recorded_Call *> Find(std::string_view name) const;
  size_t Count(std::string_view name) const;
  void Clear() { calls.clear(); }

  // Ids of recorded resources start at 1; 0 stands for none.
  uint32_t Next_Id() { return ++lastId; }

  // The device made by the system that still exists, or none: what a test
  // loses or inspects while the code under test owns the device.
  Recording_Device *Current_Device() const { return currentDevice; }
  void Set_Current_Device(Recording_Device *device) { currentDevice = device; }

 private:
  std::vector<Recorded_Call> calls;
  uint32_t lastId = 0;
  Recording_Device *currentDevice = nullptr;
};

}  // namespace platform
