#pragma once

#include <cstdint>
#include <string>

// The one global list of reasons for which safe references are taken. A
// holder that keeps several references to one target tells them apart by
// reason when the target asks it to let go. Ids 0 and 1 are fixed; the rest
// are handed out in order of registration and never taken back.
class Safe_Reference_Reason_Table {
 public:
  static constexpr int32_t UNSPECIFIED = 0;
  static constexpr int32_t REGISTERED_AS_CORPSE = 1;

  // Appends the name, even when it is already present, and returns its id.
  static int32_t Register(const std::string &name);
  // The name of a registered id, "Reason Not Registered" for any other. The
  // text lives as long as the program.
  static const char *Get_Name(int32_t reason);
  static bool Is_Registered(int32_t reason);
  static int32_t Count();
};
