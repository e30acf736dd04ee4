/*
 * Gives back one reference, deleting through the virtual destructor when none remain.
 */
#include "core/Referenced_Object.h"

void Referenced_Object::Release() {
  --referenceCount;
  if (referenceCount <= 0) {
    delete this;
  }
}
