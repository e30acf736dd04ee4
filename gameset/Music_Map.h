#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Named_Blueprint;
class Text_File_Parser;

// The music tracks an entity blueprint gives each music tag, in the order of
// its MAP_MUSIC_TAG lines.
class Music_Map {
 public:
  virtual ~Music_Map() = default;

  // A MAP_MUSIC_TAG line; false for any other keyword. An undeclared tag
  // adds nothing.
  bool Parse_Keyword(Text_File_Parser &parser, Named_Blueprint &owner);
  // One of the tag's track paths picked at random; empty when it has none.
  std::string Pick_Track(int32_t tag) const;
  // The tag's tracks in line order; empty when it has none.
  const std::vector<std::string> &Get_Tracks(int32_t tag) const;

 private:
  std::map<int32_t, std::vector<std::string>> tracks;
};
