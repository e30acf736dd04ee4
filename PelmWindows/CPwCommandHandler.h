#pragma once

#include <cstdint>
#include <vector>

class CPwCommand;
class CPwWidget;

// Control event ids.
constexpr int32_t PW_EVENT_CLICK = 1000;
constexpr int32_t PW_EVENT_SCROLL_BACK = 2000;
constexpr int32_t PW_EVENT_SCROLL_FORWARD = 2001;
constexpr int32_t PW_EVENT_SELECTION_CHANGED = 2002;
constexpr int32_t PW_EVENT_SLIDER_CHANGED = 4000;
constexpr int32_t PW_EVENT_SLIDER_UP = 4001;
constexpr int32_t PW_EVENT_SLIDER_DOWN = 4002;

// The events a control reports, mapped to commands. The handler owns its
// entries, not the commands: a command belongs to whoever made it and must
// outlive every handler that holds it.
class CPwCommandHandler {
 public:
  CPwCommandHandler() = default;
  virtual ~CPwCommandHandler() = default;
  CPwCommandHandler(const CPwCommandHandler &) = delete;
  CPwCommandHandler &operator=(const CPwCommandHandler &) = delete;

  // A null command is ignored. Of several commands for one id only the
  // first ever runs.
  void AddCommand(int32_t eventId, CPwCommand *command);
  // The first command's result for the id; 0 when there is none.
  int32_t Dispatch(int32_t eventId, CPwWidget *sender);

 private:
  struct Entry {
    int32_t eventId;
    CPwCommand *command;
  };
  std::vector<Entry> entries;
};
