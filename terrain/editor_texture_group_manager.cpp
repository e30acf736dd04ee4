/*
 * Parses the texture database text into groups of textures, then answers lookups by group index
 * and texture id. Load runs the outer keyword loop; Read_Group, Read_Texture and Read_Edges nest
 * inside it and consume keywords up to an end keyword or the end of the file. Group names share
 * one table, groupNames, which also takes names that an edge or a caller mentions before or
 * without a definition, so a group's index there need not be its position in groups.
 */
#include "terrain/editor_texture_group_manager.h"

#include "core/Text_File_Parser.h"
#include "terrain/Map_Box_Log.h"
#include "terrain/Map_Path.h"
#include "terrain/Texture_File_List.h"

namespace {

// NORTH to WEST must stay 0 to 3 in a row: Read_Texture and Read_Edges test them as a range, and
// Read_Edges uses the value as an index into a texture's edges.
enum Database_Keyword : int32_t {
  NORTH = 0,
  EAST = 1,
  SOUTH = 2,
  WEST = 3,
  VERSION = 7000,
  TEXTURE_GROUP = 7001,
  TEXTURE = 7100,
  END_GROUP = 7101,
  END_TEXTURE = 7200,
  MATCHING = 7300,
  END_EDGE = 7301,
  EDGE = 7302,
  END_DIRECTION = 7400,
};

const Keyword_Table &Database_Keywords() {
  static const Keyword_Table table = {
      {VERSION, "VERSION"},   {TEXTURE_GROUP, "TEXTURE_GROUP"}, {TEXTURE, "TEXTURE"},
      {END_GROUP, "END_GROUP"}, {END_TEXTURE, "END_TEXTURE"},     {MATCHING, "MATCHING"},
      {END_EDGE, "END_EDGE"}, {EDGE, "EDGE"},                   {END_DIRECTION, "END_DIRECTION"},
      {NORTH, "NORTH"},       {EAST, "EAST"},                   {SOUTH, "SOUTH"},
      {WEST, "WEST"},
  };
  return table;
}

// Ids of MATCHING entries start at this multiple of their texture's id + 1.
constexpr int32_t MATCHING_ID_BASE = 100000;

const char *const TEXTURE_DATABASE_LOAD_ERROR_TITLE = "TEXTURE DATABASE LOAD ERROR";

}  // namespace

editor_texture_group_manager::Load_Result editor_texture_group_manager::Load(const std::string &path,
                                                                             Texture_File_List &fileList,
                                                                             Map_Box_Log &boxes,
                                                                             Text_File_Parser_Callback *progress) {
  // Clearing the names as well makes indexes from an earlier load meaningless, so no group index
  // may be carried across a Load.
  groups.clear();
  groupNames.clear();
  version = 3.0f;
  Text_File_Parser parser(Map_Path::Is_Inside_Data(path) ? std::string_view(path) : std::string_view(),
                          &Database_Keywords(), false);
  if (!parser.OK) {
    boxes.Show("ERROR", "could not find texture database file \"" + path + "\"");
    return FILE_MISSING;
  }
  directory = Map_Path::Directory_Of(path);
  parser.Set_Callback(progress);
  while (parser.Next_Keyword()) {
    if (parser.Get_Keyword() == VERSION) {
      parser.Read_Float(version, CONSUME);
    } else if (parser.Get_Keyword() == TEXTURE_GROUP && !Read_Group(parser, fileList, boxes)) {
      return DUPLICATE_GROUP;
    }
  }
  return LOADED;
}

bool editor_texture_group_manager::Read_Group(Text_File_Parser &parser, Texture_File_List &fileList,
                                              Map_Box_Log &boxes) {
  std::string name;
  parser.Read_Word(name, CONSUME);
  // Looks among the defined groups rather than in groupNames: a name that an earlier edge
  // mentioned is already in the table but is no duplicate.
  if (Find_Group_By_Name(name) != nullptr) {
    boxes.Show(TEXTURE_DATABASE_LOAD_ERROR_TITLE, "Duplicate texture group found.\n\"" + name +
                                     "\"\n is already defined,this IS fatal, press OK to exit program");
    return false;
  }
  Texture_Group &group = groups.emplace_back();
  group.groupIndex = Group_Index(name);
  parser.Read_Int(group.nextId, CONSUME);
  parser.Read_Int(group.secondValue, CONSUME);
  while (parser.Next_Keyword() && parser.Get_Keyword() != END_GROUP) {
    if (parser.Get_Keyword() == TEXTURE) {
      Read_Texture(parser, group, fileList, boxes);
    }
  }
  return true;
}

void editor_texture_group_manager::Read_Texture(Text_File_Parser &parser, Texture_Group &group,
                                                Texture_File_List &fileList, Map_Box_Log &boxes) {
  Texture_Entry entry;
  entry.groupIndex = group.groupIndex;
  // An unusable texture is still read to its END_TEXTURE, so that its lines are not taken for the
  // group's, and it still uses up an automatic id. With nextId 5, a refused texture with id -1
  // takes 5 and the next one gets 6, as if the first had been kept.
  const bool usable = Read_Texture_Line(parser, entry, fileList, boxes);
  if (entry.id == -1) {
    entry.id = group.nextId++;
  }
  while (parser.Next_Keyword() && parser.Get_Keyword() != END_TEXTURE) {
    const int32_t keyword = parser.Get_Keyword();
    if (keyword >= NORTH && keyword <= WEST) {
      Read_Edges(parser, keyword, entry);
    } else if (keyword == MATCHING) {
      Texture_Entry matching;
      matching.groupIndex = group.groupIndex;
      if (Read_Texture_Line(parser, matching, fileList, boxes)) {
        entry.matching.push_back(std::move(matching));
      }
    }
  }
  if (!usable) {
    return;
  }
  // Parents are set once the entry lies in the group; a pointer taken before the move would name
  // the local variable.
  Texture_Entry &stored = group.textures.emplace_back(std::move(entry));
  for (Texture_Entry &matching : stored.matching) {
    matching.parent = &stored;
  }
}

// Serves TEXTURE and MATCHING lines, which have the same six fields. They are read before the path
// check, so the parser stands at the same place whether the entry is accepted or refused.
bool editor_texture_group_manager::Read_Texture_Line(Text_File_Parser &parser, Texture_Entry &entry,
                                                     Texture_File_List &fileList, Map_Box_Log &boxes) const {
  parser.Read_Word(entry.fileName, CONSUME);
  parser.Read_Int(entry.x, CONSUME);
  parser.Read_Int(entry.y, CONSUME);
  parser.Read_Int(entry.width, CONSUME);
  parser.Read_Int(entry.height, CONSUME);
  parser.Read_Int(entry.id, CONSUME);
  entry.fullPath = directory + entry.fileName;
  // A file name that leaves the data is refused as if the file were missing.
  if (!Map_Path::Is_Inside_Data(entry.fileName)) {
    boxes.Show("Something you need to know", "could not find texture file \"" + entry.fullPath + "\"");
    return false;
  }
  entry.fileIndex = fileList.Add(entry.fullPath);
  return true;
}

void editor_texture_group_manager::Read_Edges(Text_File_Parser &parser, const int32_t direction,
                                              Texture_Entry &entry) {
  Texture_Edge edge;
  edge.direction = direction;
  while (parser.Next_Keyword() && parser.Get_Keyword() != END_EDGE && parser.Get_Keyword() != END_TEXTURE) {
    if (parser.Get_Keyword() != EDGE) {
      continue;
    }
    std::string word;
    parser.Read_Word(word, CONSUME);
    const int32_t named = Database_Keywords().Get_Id(word);
    if (named >= NORTH && named <= WEST) {
      edge.direction = named;
    }
    std::string groupName;
    parser.Read_Word(groupName, CONSUME);
    // May add a name whose group is defined further down or nowhere; without a definition,
    // Find_Texture returns null for the index.
    edge.groupIndex = Group_Index(groupName);
    parser.Read_Int(edge.textureId, CONSUME);
    parser.Read_Int(edge.value, CONSUME);
    parser.Read_Int(edge.flags[0], CONSUME);
    parser.Read_Int(edge.flags[1], CONSUME);
  }
  // Filed under the block's direction, even when an EDGE line gave the edge another one.
  entry.edges[static_cast<size_t>(direction)].push_back(edge);
}

int32_t editor_texture_group_manager::Group_Index(const std::string &name) {
  for (size_t i = 0; i < groupNames.size(); i++) {
    if (groupNames[i] == name) {
      return static_cast<int32_t>(i);
    }
  }
  groupNames.push_back(name);
  return static_cast<int32_t>(groupNames.size() - 1);
}

const std::string *editor_texture_group_manager::Group_Name(const int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= groupNames.size()) {
    return nullptr;
  }
  // Points into the vector, so a later Group_Index that appends a name can invalidate it.
  return &groupNames[static_cast<size_t>(index)];
}

const Texture_Entry *editor_texture_group_manager::Find_Texture(const int32_t groupIndex, const int32_t id) const {
  const Texture_Group *group = nullptr;
  for (const Texture_Group &candidate : groups) {
    if (candidate.groupIndex == groupIndex) {
      group = &candidate;
      break;
    }
  }
  if (group == nullptr) {
    return nullptr;
  }
  // Id 300002 gives 300002 / 100000 - 1 = 2, so it is looked up among the MATCHING entries of
  // texture 2; id 2 is texture 2 itself.
  const int32_t textureId = id < MATCHING_ID_BASE ? id : id / MATCHING_ID_BASE - 1;
  const Texture_Entry *texture = nullptr;
  // There is no break here or in the MATCHING loop below: of several entries with the same id, the
  // last one read wins.
  for (const Texture_Entry &candidate : group->textures) {
    if (candidate.id == textureId) {
      texture = &candidate;
    }
  }
  if (texture == nullptr || id < MATCHING_ID_BASE) {
    return texture;
  }
  const Texture_Entry *found = nullptr;
  for (const Texture_Entry &matching : texture->matching) {
    if (matching.id == id) {
      found = &matching;
    }
  }
  return found;
}

const Texture_Group *editor_texture_group_manager::Find_Group_By_Name(const std::string &name) const {
  for (const Texture_Group &group : groups) {
    // The index needs no range check: Read_Group takes it from Group_Index, and Load clears both
    // containers together.
    if (groupNames[static_cast<size_t>(group.groupIndex)] == name) {
      return &group;
    }
  }
  return nullptr;
}
