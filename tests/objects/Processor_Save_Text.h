#pragma once

#include "clientserver/Server_Persistent.h"
#include "core/Text_File_Parser.h"
#include "core/Text_File_Writer.h"
#include "objects/Server_Order_Processor.h"
#include "orders/Order_Keywords.h"
#include "tests/core/Memory_File.h"

#include <cstdint>
#include <string>
#include <vector>

// An order processor's save block as text, and that text read back into a
// processor with its references resolved, as a level load would.
inline std::string Saved(Server_Order_Processor &processor) {
  Memory_File *const file = new Memory_File();
  file->Add_Reference();
  {
    Text_File_Writer writer(file, &Order_Keywords::Table());
    Server_Order_Processor::Add_Keyword_Table(writer);
    Server_Persistent::Add_Keyword_Table(writer);
    processor.Write_Block(writer);
  }
  const std::string text(file->bytes.begin(), file->bytes.end());
  file->Release();
  return text;
}

inline void Load(const std::string &text, Server_Order_Processor &processor) {
  Text_File_Parser parser(new Memory_File(std::vector<uint8_t>(text.begin(), text.end())), &Order_Keywords::Table());
  Server_Order_Processor::Add_Keyword_Table(parser);
  Server_Persistent::Add_Keyword_Table(parser);
  while (parser.Next_Keyword()) {
    processor.Read_Keyword(parser);
  }
  processor.Resolve_References();
}
