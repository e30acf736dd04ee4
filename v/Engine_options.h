#pragma once

// The engine's options, made with their defaults on first use. Values that
// the registry will keep are plain members until the registry is read.
class Engine_options {
 public:
  static Engine_options &Instance();

  // A second animation file for one tag is combined with the first instead
  // of ignored. On by default where memory allows keeping both resident.
  bool enable_high_quality_animations_v2 = false;

 private:
  Engine_options();
};
