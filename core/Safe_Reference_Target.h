#pragma once

#include "core/Back_Reference.h"
#include "core/Leak_tested.h"

#include <cstdint>
#include <map>
#include <vector>

class Safe_Referencer;

// Base of anything that can be safely referenced. The target records every
// holder that points at it, under a reason and with the holder's source
// position, and when it is destroyed asks each holder in turn to let go, so
// no holder is left pointing at a destroyed object. Inconsistencies of the
// protocol go to the diagnostic trace; nothing here fails loudly.
class Safe_Reference_Target : public virtual Leak_tested {
 public:
  Safe_Reference_Target() = default;
  Safe_Reference_Target(const Safe_Reference_Target &) = delete;
  Safe_Reference_Target &operator=(const Safe_Reference_Target &) = delete;
  virtual ~Safe_Reference_Target();

  // Records one more reference. The same holder may be recorded several
  // times under one reason; each record needs its own release.
  void Add_Back_Reference(Safe_Referencer *holder, int32_t reason, int32_t sourceLine,
                          const char *sourceFile);
  // Removes the first record of this holder under this reason. False, with
  // nothing changed, when there is no such record.
  bool Release_Back_Reference(Safe_Referencer *holder, int32_t reason, int32_t sourceLine,
                              const char *sourceFile);
  int32_t Count_Back_References(int32_t reason) const;
  // The records under the reason in the order taken; null when none.
  const std::vector<Back_Reference> *Find_Back_References(int32_t reason) const;
  int32_t Registration_Count() const { return registrationCount; }

  // Holders that refused to let go while a target was destroyed, counted in
  // debug builds only (each one also gets an assertion text in the trace).
  static int32_t Refused_Release_Count();

 protected:
  // Called whenever the last back reference is released.
  virtual void On_No_Back_References() {}

 private:
  using Back_Reference_Map = std::map<int32_t, std::vector<Back_Reference>>;

  void Ask_Holder_To_Release(int32_t reason, const Back_Reference &record);
  void Report_Leftovers_After_Destruction() const;
  // The reason's list; null when it has none yet.
  std::vector<Back_Reference> *Find_Records(int32_t reason) const;

  Back_Reference_Map backReferences;
  int32_t registrationCount = 0;
  // The list last looked up. A holder that takes and releases the same
  // object over and over (a selection dragged frame after frame) finds it
  // without walking the tree. Lists are never erased, so the pointer stays
  // good for the target's life.
  mutable int32_t lastReason = 0;
  mutable std::vector<Back_Reference> *lastRecords = nullptr;
};
