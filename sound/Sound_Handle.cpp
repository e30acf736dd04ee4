/*
 * Forwards data queries to the borrowed sample while the loaded mark is set and answers with empty
 * values otherwise.
 */
#include "sound/Sound_Handle.h"

#include "sound/Sound_Sample.h"

#include <utility>

Sound_Handle::Sound_Handle(std::string name, Sound_Sample *const sample) : sample(sample), name(std::move(name)) {}

// Gives back a single use, and only while loaded; the sample must still be alive here.
Sound_Handle::~Sound_Handle() {
  if (loaded && sample != nullptr && sample->Release_Data() && sample->Uses() == 0) {
    loaded = false;
  }
}

const uint8_t *Sound_Handle::Data() const { return loaded && sample != nullptr ? sample->Data() : nullptr; }

uint32_t Sound_Handle::Size() const { return loaded && sample != nullptr ? sample->Size() : 0; }

Sample_Format Sound_Handle::Format() const {
  return loaded && sample != nullptr ? sample->Format() : Sample_Format{};
}
