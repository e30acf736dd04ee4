#pragma once

#include <cstdint>
#include <map>
#include <memory>

// The registry of one kind of shared entry blueprint, one per target. It is
// keyed by the target's blueprint id rather than its address, so that it
// is walked in the same order in every run.
template <typename Kind, typename Target>
class Shared_Entry_Blueprints {
 public:
  // The kind's blueprint for the target, made on first use; null for a null
  // target.
  Kind *Get(Target *target) {
    if (target == nullptr) {
      return nullptr;
    }
    std::unique_ptr<Kind> &slot = byTarget[target->Get_Id()];
    if (slot == nullptr) {
      slot = std::make_unique<Kind>(*target);
    }
    return slot.get();
  }
  void Destroy_All() { byTarget.clear(); }
  size_t Count() const { return byTarget.size(); }

 private:
  std::map<int32_t, std::unique_ptr<Kind>> byTarget;
};
