#pragma once

#include <cstdint>

class CPwWidget;

// What a control runs when it reports an event: one bound member function
// of one object.
class CPwCommand {
 public:
  virtual ~CPwCommand() = default;
  virtual int32_t Invoke(CPwWidget *sender) = 0;
};
