#pragma once

#include "core/OK_Object.h"

#include <memory>
#include <string>
#include <vector>

class Client_Side_Object;
class Server_Side_Object;
class Text_File_Parser;
class Value_Determination_Blueprint;

// A player's text by its string-table key, with one value expression for
// each number that the text shows. Belongs to the blueprint that read it.
class Language_String_Blueprint : public virtual OK_Object {
 public:
  // The rest of the line: the key, then as many value expressions as its
  // text has '%' characters. Too few leave it invalid.
  explicit Language_String_Blueprint(Text_File_Parser &parser);
  virtual ~Language_String_Blueprint();
  Language_String_Blueprint(const Language_String_Blueprint &) = delete;
  Language_String_Blueprint &operator=(const Language_String_Blueprint &) = delete;

  const std::string &Get_Key() const { return key; }
  int32_t Get_Value_Count() const { return static_cast<int32_t>(values.size()); }

  // The text with each "%" and its conversion letter replaced by the next
  // value, truncated to an integer; pairs beyond the values are dropped.
  void Format_For_Client(Client_Side_Object &object, std::wstring &text) const;
  void Format_For_Server(Server_Side_Object &object, std::wstring &text) const;

 private:
  void Format(const std::vector<int32_t> &numbers, std::wstring &text) const;

  std::string key;
  std::vector<std::unique_ptr<Value_Determination_Blueprint>> values;
};
