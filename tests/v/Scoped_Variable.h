#pragma once

#include <cstdlib>
#include <string>

// Sets an environment variable (or, given null, unsets it) for the object's
// life, and puts back what was there before.
class Scoped_Variable {
 public:
  Scoped_Variable(const char *name, const char *value) : name(name) {
    if (const char *const old = std::getenv(name)) {
      previous = old;
      had = true;
    }
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  Scoped_Variable(const char *name, const std::string &value) : Scoped_Variable(name, value.c_str()) {}
  ~Scoped_Variable() {
    if (had) {
      setenv(name, previous.c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  Scoped_Variable(const Scoped_Variable &) = delete;
  Scoped_Variable &operator=(const Scoped_Variable &) = delete;

 private:
  const char *name;
  std::string previous;
  bool had = false;
};
