#pragma once

#include "gameset/Finder_Action_Blueprint.h"

#include <memory>

class Position_Determination_Blueprint;

// The actions that turn objects or move them at once. Objects that cannot
// turn or move ignore them.

// FACE_TOWARDS finder targets: turns what the first finder finds towards
// the mean place of the targets on the ground; without targets nothing is
// even looked for.
class Face_Towards_Blueprint : public Finder_Action_Blueprint {
 public:
  explicit Face_Towards_Blueprint(Text_File_Parser &parser);

  void Execute(Server_Side_Object *context) override;

 private:
  const Object_Finder_Blueprint *targets = nullptr;
};

// COPY_FACING_OF finder models: gives what the first finder finds the mean
// facing of the models.
class Copy_Facing_Of_Blueprint : public Finder_Action_Blueprint {
 public:
  explicit Copy_Facing_Of_Blueprint(Text_File_Parser &parser);

  void Execute(Server_Side_Object *context) override;

 private:
  const Object_Finder_Blueprint *models = nullptr;
};

// TELEPORT finder position: puts what the finder finds at the computed place,
// on the ground itself: under a lake, not on its surface.
class Teleport_Blueprint : public Finder_Action_Blueprint {
 public:
  explicit Teleport_Blueprint(Text_File_Parser &parser);
  ~Teleport_Blueprint() override;

  void Execute(Server_Side_Object *context) override;

 private:
  std::unique_ptr<Position_Determination_Blueprint> place;
};
