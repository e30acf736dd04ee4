#pragma once

#include "core/Text_File_Parser.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Server_Side_Object;

// Finds the live server object of a network id, or null. The server installs
// its own lookup: the file layer cannot see the server.
using Server_Object_Finder = Server_Side_Object *(*)(int32_t networkId);

// The keyworded-file reader of saved games and levels: files of the saved
// area or the data, never the working folder, and references to server
// objects written as their network ids.
class Save_Game_Parser : public Text_File_Parser {
 public:
  Save_Game_Parser(const std::wstring &fileName, const Keyword_Table *firstTable);
  Save_Game_Parser(std::string_view fileName, const Keyword_Table *firstTable);
  ~Save_Game_Parser() override;

  // The lookup used by every save parser; null (the default) finds nothing.
  static void Set_Object_Finder(Server_Object_Finder finder);

  // Reads the next word as a network id (consumed); the object with that id
  // now, or null.
  Server_Side_Object *Read_Object_Reference();
  // Reads the next word as a network id (consumed) whose object is stored in
  // place by Resolve_Object_References, for objects read later in the file.
  void Defer_Object_Reference(Server_Side_Object **place);
  // Stores every deferred reference's object (null when none has its id), in
  // the order they were read, and forgets them.
  void Resolve_Object_References();

 private:
  std::vector<std::pair<int32_t, Server_Side_Object **>> pendingReferences;
};
