#pragma once

#include <sstream>
#include <string>
#include <vector>

// The lines of a saved text that start with the keyword, without their
// indentation.
inline std::vector<std::string> Lines_Starting(const std::string &text, const std::string &word) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const size_t first = line.find_first_not_of(' ');
    if (first != std::string::npos && line.compare(first, word.size() + 1, word + " ") == 0) {
      lines.push_back(line.substr(first));
    }
  }
  return lines;
}
