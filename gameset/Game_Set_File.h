#pragma once

#include "core/Text_File_Parser.h"

#include <cstdint>
#include <memory>
#include <string>

// One file of a game set, in the order the files were first opened.
struct Game_Set_File {
  enum File_Type : int32_t {
    NOT_DECLARED = 0,
    CORE = 1,
    COMPONENT = 2,
    CORE_EXTENSION = 3,
    SCENARIO_EXTENSION = 4,
  };

  // Exactly as opened: the root path as the caller gave it, a linked file
  // as the root folder followed by the linked name.
  std::string path;
  std::string name;
  std::string createdBy;
  // The path up to and including its last "\\"; empty when it has none.
  std::string folder;
  int32_t fileType = NOT_DECLARED;
  // Open only while a pass reads the file, each pass opening it afresh;
  // it holds the file's bytes but no descriptor.
  std::unique_ptr<Text_File_Parser> parser;
};
