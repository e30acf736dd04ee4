#pragma once

#include "core/Referenced_Object.h"

#include <cstdint>
#include <ctime>
#include <string>

// A named diagnostic channel. Channels exist for every area of the program
// but write nothing: each holds only the header stamped when it was made.
class Log_Stream : public Referenced_Object {
 public:
  static constexpr int32_t DEFAULT_BUFFER_SIZE = 1000;

  // Stamps the header with the local time now.
  explicit Log_Stream(int32_t bufferSize = DEFAULT_BUFFER_SIZE);
  Log_Stream(int32_t bufferSize, const std::tm &when);

  const std::string &Text() const { return text; }

  // "(MON 07/03/2005 09:05:03)" and two line feeds.
  static std::string Format_Header(const std::tm &when);

 private:
  std::string text;
};
