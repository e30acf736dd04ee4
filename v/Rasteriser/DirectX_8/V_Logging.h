#pragma once

#include <cstdint>

namespace V_Logging {

// A destination for the engine's log texts.
class Base {
 public:
  virtual ~Base() = default;
  virtual int32_t Write(const char *text) = 0;
};

// A numbered engine channel; what it is given goes nowhere.
class QV_Trace : public Base {
 public:
  explicit QV_Trace(int32_t number) : number(number) {}
  int32_t Number() const { return number; }
  int32_t Write(const char *text) override;

 private:
  int32_t number;
};

constexpr int32_t FIRST_CHANNEL = 9;
constexpr int32_t LAST_CHANNEL = 17;

// The program-wide channel of that number, null outside FIRST_CHANNEL .. LAST_CHANNEL.
QV_Trace *Channel(int32_t number);

}  // namespace V_Logging

// Formats the message (cut to 499 characters) and hands it to the channel
// when the option enable_logging is on; answers the channel's result, or 0
// without formatting anything when logging is off.
int32_t Engine_Log_Printf(V_Logging::Base &channel, const char *format, ...)
    __attribute__((format(printf, 2, 3)));
