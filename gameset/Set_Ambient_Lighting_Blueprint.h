#pragma once

#include "gameset/Action_Blueprint.h"
#include "v/Rasteriser/DirectX_8/Colour.h"

class Text_File_Parser;

// SET_AMBIENT_LIGHTING red green blue: names a light for the scripts'
// authors. The level's lighting comes from its own file, so running it
// changes nothing.
class Set_Ambient_Lighting_Blueprint : public Action_Blueprint {
 public:
  explicit Set_Ambient_Lighting_Blueprint(Text_File_Parser &parser);
  void Execute(Server_Side_Object *) override {}
  const Colour &Get_Colour() const { return colour; }

 private:
  Colour colour;
};
