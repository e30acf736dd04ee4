#pragma once

#include "core/File_search_media.h"

// A search of the pattern's own directory only.
class File_search_non_recursive : public File_search_media {
 public:
  using File_search_media::File_search_media;
};
