#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Whitespace-separated words of a font description, with the line each word
// is on for messages. A word longer than MAX_TOKEN characters is an error:
// the reader stops there.
class Font_file_reader {
 public:
  static constexpr size_t MAX_TOKEN = 200;

  explicit Font_file_reader(std::span<const uint8_t> bytes) : bytes(bytes) {}

  // The next word; false at the end or on an overlong word (then Error is set).
  bool Next(std::string &word);
  // The next word as a decimal integer; false, with Error set, when it is not one.
  bool Next_Integer(int32_t &value);
  // The next word, which must be the keyword (compared without case).
  bool Expect(std::string_view keyword);

  // Empty while nothing went wrong.
  const std::string &Error() const { return error; }
  uint32_t Line() const { return line; }
  void Fail(const std::string &message);

  static bool Same_Word(std::string_view a, std::string_view b);

 private:
  std::span<const uint8_t> bytes;
  size_t position = 0;
  uint32_t line = 1;
  std::string error;
};
