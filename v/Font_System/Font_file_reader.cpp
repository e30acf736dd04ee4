/*
 * Splits a span of bytes into words at blanks, moving one position forward as it goes. Next does
 * the scanning, and Next_Integer and Expect take their word from it and check it. Once a failure
 * is recorded, Next refuses to go on, so a caller can run several reads and look at the error
 * afterwards.
 */
#include "v/Font_System/Font_file_reader.h"

#include <charconv>

namespace {

bool Is_Blank(const uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

char Lower(const char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool Font_file_reader::Same_Word(const std::string_view a, const std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) {
      return false;
    }
  }
  return true;
}

void Font_file_reader::Fail(const std::string &message) {
  // The first message is kept: after an overlong word, the callers' own Fail changes nothing.
  if (error.empty()) {
    error = message;
  }
}

bool Font_file_reader::Next(std::string &word) {
  word.clear();
  if (!error.empty()) {
    return false;
  }
  while (position < bytes.size() && Is_Blank(bytes[position])) {
    // The newline after a word is counted only by the following call, so the line still fits the
    // word just returned.
    if (bytes[position] == '\n') {
      ++line;
    }
    ++position;
  }
  while (position < bytes.size() && !Is_Blank(bytes[position])) {
    if (word.size() == MAX_TOKEN) {
      Fail("a word longer than " + std::to_string(MAX_TOKEN) + " characters");
      return false;
    }
    word.push_back(static_cast<char>(bytes[position]));
    ++position;
  }
  return !word.empty();
}

bool Font_file_reader::Next_Integer(int32_t &value) {
  std::string word;
  if (!Next(word)) {
    Fail("a number is missing");
    return false;
  }
  const char *const end = word.data() + word.size();
  const auto [stop, failure] = std::from_chars(word.data(), end, value);
  // Parsing "12px" stops at the "p", so the word is refused, though value may already hold 12.
  if (failure != std::errc() || stop != end) {
    Fail("\"" + word + "\" is not a whole number");
    return false;
  }
  return true;
}

bool Font_file_reader::Expect(const std::string_view keyword) {
  std::string word;
  if (!Next(word) || !Same_Word(word, keyword)) {
    Fail("\"" + std::string(keyword) + "\" expected");
    return false;
  }
  return true;
}
