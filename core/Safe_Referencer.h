#pragma once

#include <cstdint>

class Safe_Reference_Target;

// Anything that holds safe references. A dying target calls
// Release_Safe_Reference once for every record it keeps of this holder;
// the holder must forget its pointer, call the target's
// Release_Back_Reference with itself, the same reason and its own source
// position, and return true.
//
// There is deliberately no default: a holder that fails to let go keeps a
// pointer to a destroyed object, so every holder class states what it holds.
// An override that meets a target or reason it does not know passes it to
// Report_Unknown_Safe_Reference.
class Safe_Referencer {
 public:
  virtual bool Release_Safe_Reference(Safe_Reference_Target *target, int32_t reason) = 0;

 protected:
  ~Safe_Referencer() = default;

  // Tells the developer, with the "Safe Reference Violation" box, that a
  // reference was not released when asked, and returns false.
  static bool Report_Unknown_Safe_Reference(int32_t reason);
};
