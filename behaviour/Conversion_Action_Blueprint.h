#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

#include <cstdint>

class Manifestor_Blueprint;

// The conversions: a found object made from a blueprint of the target's
// kind, and not from the target itself, takes the target blueprint between
// "On Conversion Begin" and "On Conversion End".
class Conversion_Action_Blueprint : public Each_Found_Action_Blueprint {
 public:
  static constexpr int32_t EVENT_ON_CONVERSION_BEGIN = 2;
  static constexpr int32_t EVENT_ON_CONVERSION_END = 3;

 protected:
  using Each_Found_Action_Blueprint::Each_Found_Action_Blueprint;
  // Null when the object converts to nothing.
  virtual Manifestor_Blueprint *Target_For(const Manifestor_Blueprint &current) const = 0;
  void Act(Server_Side_Object &object) const override;
};

// CONVERT_TO kind "name" finder.
class Direct_Conversion_Blueprint : public Conversion_Action_Blueprint {
 public:
  explicit Direct_Conversion_Blueprint(Text_File_Parser &parser);

 protected:
  Manifestor_Blueprint *Target_For(const Manifestor_Blueprint &current) const override;

 private:
  Manifestor_Blueprint *target = nullptr;
};

// CONVERT_ACCORDING_TO_TAG "type tag" finder: each object to what its own
// blueprint maps the tag to; an object whose blueprint maps it to nothing
// is passed over.
class Adaptive_Conversion_Blueprint : public Conversion_Action_Blueprint {
 public:
  explicit Adaptive_Conversion_Blueprint(Text_File_Parser &parser);

 protected:
  Manifestor_Blueprint *Target_For(const Manifestor_Blueprint &current) const override;

 private:
  int32_t typeTag = -1;
};
