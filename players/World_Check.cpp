/*
 * Keeps one finder for the whole program in a function-local static, built on first use, so
 * Install works even during static initialisation. The finder runs anew at each Missing call.
 */
#include "players/World_Check.h"

#include <utility>

namespace {

World_Check::Finder &Installed_World_Check() {
  static World_Check::Finder finder;
  return finder;
}

}  // namespace

void World_Check::Install(Finder finder) { Installed_World_Check() = std::move(finder); }

std::string World_Check::Missing() {
  const Finder &finder = Installed_World_Check();
  return finder ? finder() : std::string();
}

bool World_Check::Passes(std::string &failure) {
  const std::string missing = Missing();
  if (missing.empty()) {
    return true;
  }
  failure = "The world cannot run: the service \"" + missing + "\" is not installed";
  return false;
}
