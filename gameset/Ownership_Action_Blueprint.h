#pragma once

#include "gameset/Each_Found_Action_Blueprint.h"

#include <cstdint>

class Manifestor_Blueprint;
class Reaction_Blueprint;

// TRANSFER_CONTROL objects controller: the found objects go to the first
// object the controller finder finds, at the server's next safe point.
class Transfer_Control_Blueprint : public Finder_Action_Blueprint {
 public:
  // Invalid when either finder does not read.
  explicit Transfer_Control_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *context) override;

 private:
  const Object_Finder_Blueprint *controllerFinder = nullptr;
};

// CHANGE_DIPLOMATIC_STATUS first second "status": the player of each
// object of the second list takes the status toward the player of each
// object of the first, and its client is told each time.
class Change_Diplomatic_Status_Blueprint : public Finder_Action_Blueprint {
 public:
  static constexpr uint8_t MESSAGE_STATUS_CHANGED = 27;
  // Invalid when a finder does not read or the status is not on the ladder.
  explicit Change_Diplomatic_Status_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *context) override;

  int32_t Get_Status() const { return status; }

 private:
  const Object_Finder_Blueprint *secondFinder = nullptr;
  int32_t status = -1;
};

// CHANGE_REACTION_PROFILE word "reaction" finder: REMOVE takes the
// reaction from the found objects' own reactions, any other word adds it.
class Change_Reaction_Profile_Blueprint : public Each_Found_Action_Blueprint {
 public:
  explicit Change_Reaction_Profile_Blueprint(Text_File_Parser &parser);

  bool Removes() const { return removes; }

 protected:
  void Act(Server_Side_Object &object) const override;

 private:
  bool removes = false;
  Reaction_Blueprint *reaction = nullptr;
};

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
