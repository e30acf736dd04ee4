#include "gameset/Set_Ambient_Lighting_Blueprint.h"

#include "core/Text_File_Parser.h"

// Missing numbers read as 0: the line is never refused.
Set_Ambient_Lighting_Blueprint::Set_Ambient_Lighting_Blueprint(Text_File_Parser &parser) {
  int32_t red = 0;
  int32_t green = 0;
  int32_t blue = 0;
  parser.Read_Int(red, CONSUME);
  parser.Read_Int(green, CONSUME);
  parser.Read_Int(blue, CONSUME);
  colour.Set_RGB(static_cast<uint32_t>(red), static_cast<uint32_t>(green), static_cast<uint32_t>(blue));
}
