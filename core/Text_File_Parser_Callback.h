#pragma once

class Text_File_Parser;

// Told after every line a parser reads; loaders use it to show progress from
// the parser's offset and file size.
class Text_File_Parser_Callback {
 public:
  virtual ~Text_File_Parser_Callback() = default;
  virtual void On_Line(Text_File_Parser &parser) = 0;
};
