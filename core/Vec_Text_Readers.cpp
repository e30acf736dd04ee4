/*
 * Reads vectors component by component through the parser's word and number calls.
 */
#include "core/Vec_Text_Readers.h"

#include "core/Text_File_Parser.h"

#include <string>

namespace {

// Peeks first because Read_Float alone takes a missing value as 0; the peek leaves the word for
// Read_Float to consume.
bool Read_Present_Float(float &value, Text_File_Parser &parser) {
  std::string word;
  parser.Read_Word(word, PEEK);
  if (word.empty()) {
    return false;
  }
  return parser.Read_Float(value, CONSUME);
}

}  // namespace

bool Read_Vec3_Text(Vec3<float> &out, Text_File_Parser &parser) {
  return Read_Present_Float(out.x, parser) && Read_Present_Float(out.y, parser) && Read_Present_Float(out.z, parser);
}

bool Read_Vec2_Text(Vec2<float> &out, Text_File_Parser &parser) {
  return parser.Read_Float(out.x, CONSUME) && parser.Read_Float(out.y, CONSUME);
}
