#pragma once

#include "clientserver/Server_Side_Object.h"

#include <cstdint>

class Text_File_Parser;
class Text_File_Writer;

// A server object that saves itself as a keyword block and reads itself back
// from one. Each kind writes its own keywords and its bases'; on reading, it
// claims its own keywords and hands the others down.
class Server_Persistent : public Server_Side_Object {
 public:
  static constexpr int32_t SERVER_PERSISTENT_ID = 2008;

  explicit Server_Persistent(int32_t networkId);

  bool Query_Interface(int32_t interfaceId, void **part) override;
  // False when the block could not be written.
  virtual bool Write_Block(Text_File_Writer &writer);
  // True when the keyword on the parser's line was this object's.
  virtual bool Read_Keyword(Text_File_Parser &parser);
};
