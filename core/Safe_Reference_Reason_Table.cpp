#include "core/Safe_Reference_Reason_Table.h"

#include <deque>

namespace {

constexpr const char *NOT_REGISTERED = "Reason Not Registered";

// A deque, so that the texts handed out by Get_Name stay where they are
// while later registrations append.
std::deque<std::string> &Reason_Names() {
  static std::deque<std::string> names = {"Unspecified", "Registered as Corpse"};
  return names;
}

// The names' count, asked at every reference taken: constant-initialised,
// so registrations made while other files start up find it set.
int32_t registeredCount = 2;

}  // namespace

int32_t Safe_Reference_Reason_Table::Register(const std::string &name) {
  std::deque<std::string> &names = Reason_Names();
  const int32_t reason = static_cast<int32_t>(names.size());
  names.push_back(name);
  registeredCount = reason + 1;
  return reason;
}

bool Safe_Reference_Reason_Table::Is_Registered(const int32_t reason) {
  return reason >= 0 && reason < registeredCount;
}

const char *Safe_Reference_Reason_Table::Get_Name(const int32_t reason) {
  if (!Is_Registered(reason)) {
    return NOT_REGISTERED;
  }
  return Reason_Names()[static_cast<size_t>(reason)].c_str();
}

int32_t Safe_Reference_Reason_Table::Count() {
  return registeredCount;
}
