#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <cstdint>
#include <memory>

class Network_Packet;
class Position_Determination_Blueprint;
class Spatial;

// The actions that show a special effect on the clients. Each names one
// declared special-effect tag; the replica that receives the message finds
// the effect for the tag through its own blueprint, so one script shows a
// different effect on each kind of object.
class Special_Effect_Action_Blueprint : public Finder_Action_Blueprint {
 public:
  // The tag's place in the game set's list of special-effect tags.
  int32_t Get_Tag_Index() const { return tagIndex; }

 protected:
  // Reads the quoted tag, matched exactly, case included, then the finder;
  // an undeclared tag makes the action invalid. False when either failed.
  bool Read_Tag_And_Finder(Text_File_Parser &parser);
  // The next position expression; false, the action invalid, without one.
  bool Read_Position(Text_File_Parser &parser, std::unique_ptr<Position_Determination_Blueprint> &position);
  // The type byte and the tag, ranged over the declared tags.
  void Write_Head(Network_Packet &packet, uint8_t type) const;
  static void Write_Position(Network_Packet &packet, const Spatial &place);
  // The place the expression gives for the context, starting from the origin
  // facing nowhere; false when it gives none.
  static bool Compute_Position(const Position_Determination_Blueprint &position, Server_Side_Object &context,
                               Spatial &place);
  // Only a replica made from a blueprint reads the one-shot effects, and
  // only a body's replica the looping ones: a message its replica cannot
  // read would leave the rest of the client's frame misread.
  static bool Reads_Effects(Server_Side_Object &object);
  static bool Runs_Looping_Effects(Server_Side_Object &object);

 private:
  int32_t tagIndex = -1;
};

// PLAY_SPECIAL_EFFECT "tag" finder position: the effect plays once at the
// place, turned to its direction, on the first object found.
class Play_Special_Effect_Blueprint : public Special_Effect_Action_Blueprint {
 public:
  explicit Play_Special_Effect_Blueprint(Text_File_Parser &parser);
  ~Play_Special_Effect_Blueprint() override;

  void Execute(Server_Side_Object *context) override;

 private:
  std::unique_ptr<Position_Determination_Blueprint> position;
};

// PLAY_SPECIAL_EFFECT_BETWEEN "tag" finder start end: the effect stretched
// from one place to the other, on the first object found.
class Play_Special_Effect_Between_Blueprint : public Special_Effect_Action_Blueprint {
 public:
  explicit Play_Special_Effect_Between_Blueprint(Text_File_Parser &parser);
  ~Play_Special_Effect_Between_Blueprint() override;

  void Execute(Server_Side_Object *context) override;

 private:
  std::unique_ptr<Position_Determination_Blueprint> start;
  std::unique_ptr<Position_Determination_Blueprint> end;
};

// ATTACH_SPECIAL_EFFECT "tag" holder target: the first holder found shows
// the effect of its own blueprint on each target found.
class Attach_Special_Effect_Blueprint : public Special_Effect_Action_Blueprint {
 public:
  explicit Attach_Special_Effect_Blueprint(Text_File_Parser &parser);

  void Execute(Server_Side_Object *context) override;

 private:
  const Object_Finder_Blueprint *targetFinder = nullptr;
};

// ATTACH_LOOPING_SPECIAL_EFFECT "tag" finder position: each physical object
// found runs the effect at the place until it is detached.
class Attach_Looping_Special_Effect_Blueprint : public Special_Effect_Action_Blueprint {
 public:
  explicit Attach_Looping_Special_Effect_Blueprint(Text_File_Parser &parser);
  ~Attach_Looping_Special_Effect_Blueprint() override;

  void Execute(Server_Side_Object *context) override;

 private:
  std::unique_ptr<Position_Determination_Blueprint> position;
};

// DETACH_LOOPING_SPECIAL_EFFECT "tag" finder: each physical object found
// stops the oldest looping effect of the tag.
class Detach_Looping_Special_Effect_Blueprint : public Special_Effect_Action_Blueprint {
 public:
  explicit Detach_Looping_Special_Effect_Blueprint(Text_File_Parser &parser);

  void Execute(Server_Side_Object *context) override;
};
