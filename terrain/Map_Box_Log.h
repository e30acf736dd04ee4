#pragma once

#include <string>
#include <vector>

// The message boxes a map load shows, in order. Each is shown to the player
// (on standard error when there is no display) and kept, so that callers and
// tools can tell a clean load from one that needed the player's attention.
class Map_Box_Log {
 public:
  struct Box {
    std::string title;
    std::string text;
  };

  // show false only records: tests and tools that print the boxes themselves.
  explicit Map_Box_Log(bool show = true) : show(show) {}

  void Show(const std::string &title, const std::string &text);
  const std::vector<Box> &Boxes() const { return boxes; }
  bool Any_Shown() const { return !boxes.empty(); }

 private:
  bool show;
  std::vector<Box> boxes;
};
