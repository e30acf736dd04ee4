#pragma once

#include "gameset/Named_Blueprint.h"
#include "gameset/Named_Blueprint_Mapper.h"

// A recorded path of the camera.
class Camera_Path_Blueprint : public Named_Blueprint {
 public:
  explicit Camera_Path_Blueprint(Text_File_Parser &parser) : Named_Blueprint(parser) {}

  static inline Named_Blueprint_Mapper<Camera_Path_Blueprint> Registry;
};
