#pragma once

#include "core/File_source.h"

// A source with one root.
class Single_file_source : public File_source {
 public:
  using File_source::File_source;
};
