/*
 * Deletes the records the list owns; no record may appear twice.
 */
#include "core/Contents_container.h"

Contents_container::~Contents_container() {
  for (Contents_record_in_pack_file *const record : *this) {
    delete record;
  }
}
