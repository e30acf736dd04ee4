#pragma once

#include "core/Vec3.h"
#include "gameset/Game_Operand.h"
#include "gameset/Value_Determination_Blueprint.h"

// The geometric questions of the game set: distances, angles, sides, arcs
// and the slope ahead. Each is asked alike of server objects and of
// replicas; finders that find nothing, or objects without the part asked
// for, answer 0 (GRADIENT_IN_FRONT: -1).

// ANGLE_BETWEEN mode A B: the angle at which A sees B, measured from the
// direction behind A, as a fraction of pi.
class Angle_Between_Operand : public Game_Operand {
 public:
  Angle_Between_Operand(Text_File_Parser &parser, Game_Set_Equation &equation);

 protected:
  float Evaluate_Server(Server_Side_Object &context) override { return Measure(context); }
  float Evaluate_Client(Client_Side_Object &context) override { return Measure(context); }

 private:
  template <typename Object>
  float Measure(Object &context) const;

  int32_t mode = 0;
  const Object_Finder_Blueprint *a = nullptr;
  const Object_Finder_Blueprint *b = nullptr;
};

// DISTANCE_BETWEEN mode A B and DISTANCE_BETWEEN_INCLUDING_RADIUS mode A B:
// from A's mean place to B's mean place, or to B's first object less half
// its model's plan reach.
class Distance_Between_Operand final : public Game_Operand {
 public:
  Distance_Between_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, bool includingRadius);
  // The context's side, as every operand chooses it, with this kind's
  // measures called directly: distances are asked often enough for a
  // second virtual call to show.
  float Evaluate() override;

 protected:
  float Evaluate_Server(Server_Side_Object &context) override { return Measure(context); }
  float Evaluate_Client(Client_Side_Object &context) override { return Measure(context); }

 private:
  template <typename Object>
  float Measure(Object &context) const;
  // The offset's length in the mode's plane or axis.
  float Reduced_Length(float dx, float dy, float dz) const;

  const bool includingRadius;
  int32_t mode = 0;
  const Object_Finder_Blueprint *a = nullptr;
  const Object_Finder_Blueprint *b = nullptr;
};

// FRONT_BACK_LEFT_RIGHT X R, with four operand lines: the value of the one
// of the four quarters around R's facing in which X stands.
class Front_Back_Left_Right_Operand : public Game_Operand {
 public:
  Front_Back_Left_Right_Operand(Text_File_Parser &parser, Game_Set_Equation &equation);

 protected:
  float Evaluate_Server(Server_Side_Object &context) override { return Measure(context); }
  float Evaluate_Client(Client_Side_Object &context) override { return Measure(context); }

 private:
  template <typename Object>
  float Measure(Object &context);

  const Object_Finder_Blueprint *x = nullptr;
  const Object_Finder_Blueprint *r = nullptr;
};

// GRADIENT_IN_FRONT F: how steeply the ground rises ahead of F's first
// object, from -1 to 1.
class Gradient_In_Front_Operand : public Game_Operand {
 public:
  Gradient_In_Front_Operand(Text_File_Parser &parser, Game_Set_Equation &equation);

 protected:
  float Evaluate_Server(Server_Side_Object &context) override;
  float Evaluate_Client(Client_Side_Object &context) override;

 private:
  const Object_Finder_Blueprint *finder = nullptr;
};

// IS_BEHIND A B and IS_IN_FRONT_OF A B: every object of A lies behind (or
// in front of) every object of B; level counts as behind.
class Is_Behind_Operand : public Game_Operand {
 public:
  Is_Behind_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, bool behind);

 protected:
  float Evaluate_Server(Server_Side_Object &context) override { return Measure(context); }
  float Evaluate_Client(Client_Side_Object &context) override { return Measure(context); }

 private:
  template <typename Object>
  float Measure(Object &context) const;

  const bool behind;
  const Object_Finder_Blueprint *a = nullptr;
  const Object_Finder_Blueprint *b = nullptr;
};

// WITHIN_ARC A B centre width range, WITHIN_FORWARD_ARC A B width range and
// WITHIN_ARC_TOWARDS A T B width range: every object of B lies within the
// arc that each object of A looks along (or that points from it to T's
// mean place), and within the range unless that is 0.
class Within_Arc_Operand : public Game_Operand {
 public:
  enum class Kind { CENTRED, FORWARD, TOWARDS };
  Within_Arc_Operand(Text_File_Parser &parser, Game_Set_Equation &equation, Kind kind);
  ~Within_Arc_Operand() override;

 protected:
  float Evaluate_Server(Server_Side_Object &context) override { return Measure(context); }
  float Evaluate_Client(Client_Side_Object &context) override { return Measure(context); }

 private:
  template <typename Object>
  float Measure(Object &context) const;

  const Kind kind;
  const Object_Finder_Blueprint *a = nullptr;
  const Object_Finder_Blueprint *towards = nullptr;
  const Object_Finder_Blueprint *b = nullptr;
  std::unique_ptr<Value_Determination_Blueprint> centre;
  std::unique_ptr<Value_Determination_Blueprint> width;
  std::unique_ptr<Value_Determination_Blueprint> range;
};
