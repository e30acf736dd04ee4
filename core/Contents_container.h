#pragma once

#include "core/Contents_record_in_pack_file.h"

#include <vector>

// A pack's blob table in directory order. Owns its records.
class Contents_container : public std::vector<Contents_record_in_pack_file *> {
 public:
  Contents_container() = default;
  Contents_container(const Contents_container &) = delete;
  Contents_container &operator=(const Contents_container &) = delete;
  virtual ~Contents_container();
};
