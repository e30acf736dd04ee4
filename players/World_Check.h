#pragma once

#include <functional>
#include <string>

// What a level needs of the layers above it (makers, services, kinds and
// sources) comes through interfaces those layers install. The program that
// installs the whole world also installs this check, and from then on every
// level and game set it loads is refused, naming the first service that is
// missing, before anything of it is read: a world without its task makers
// or its computer player would otherwise run on and do nothing. A program
// of the lower layers alone installs no check, and its levels load with
// what it installed.
class World_Check {
 public:
  // The name of the first missing service; empty when none is missing.
  using Finder = std::function<std::string()>;

  // An empty finder takes the check out again.
  static void Install(Finder finder);
  // Empty when nothing is missing or no check is installed.
  static std::string Missing();
  // False, with the failure naming the missing service, when one is.
  static bool Passes(std::string &failure);
};
