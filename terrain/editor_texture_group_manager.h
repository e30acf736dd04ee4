#pragma once

#include "terrain/Texture_Group.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class Map_Box_Log;
class Text_File_Parser;
class Text_File_Parser_Callback;
class Texture_File_List;

// A texture database: terrain textures sorted into named groups. A map's
// tiles name a group and a texture id; the database turns the pair into a
// texture file and a quarter cell of it. Group names are the names of the
// game set's terrain types.
class editor_texture_group_manager {
 public:
  enum Load_Result : int32_t {
    LOADED,
    // Not fatal by itself: the database is empty, and every tile fails its
    // lookup later.
    FILE_MISSING,
    // Fatal for the map: a group name defined twice.
    DUPLICATE_GROUP,
  };

  // Reads the database; progress, when given, is told after every line.
  Load_Result Load(const std::string &path, Texture_File_List &fileList, Map_Box_Log &boxes,
                   Text_File_Parser_Callback *progress = nullptr);

  // The name's index in the group-name table, appended when new; names
  // compare with letter case.
  int32_t Group_Index(const std::string &name);
  // Null for an index outside the table.
  const std::string *Group_Name(int32_t index) const;
  const std::vector<std::string> &Group_Names() const { return groupNames; }
  // Null when there is none. Ids from 100000 name MATCHING entries.
  const Texture_Entry *Find_Texture(int32_t groupIndex, int32_t id) const;
  const Texture_Group *Find_Group_By_Name(const std::string &name) const;
  // The groups in file order.
  const std::deque<Texture_Group> &Groups() const { return groups; }
  float Version() const { return version; }
  // The database's directory, ending in a separator (empty for the root).
  const std::string &Directory() const { return directory; }

 private:
  bool Read_Group(Text_File_Parser &parser, Texture_File_List &fileList, Map_Box_Log &boxes);
  void Read_Texture(Text_File_Parser &parser, Texture_Group &group, Texture_File_List &fileList,
                    Map_Box_Log &boxes);
  bool Read_Texture_Line(Text_File_Parser &parser, Texture_Entry &entry, Texture_File_List &fileList,
                         Map_Box_Log &boxes) const;
  void Read_Edges(Text_File_Parser &parser, int32_t direction, Texture_Entry &entry);

  std::deque<Texture_Group> groups;
  std::vector<std::string> groupNames;
  float version = 3.0f;
  std::string directory;
};
