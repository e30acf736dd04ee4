/*
 * Makes sound buffers that borrow this factory's sample cache and must go before it.
 */
#include "sound/Sound_Buffer_Factory.h"

#include "sound/Sound_Buffer.h"

std::unique_ptr<Base_Sound_Buffer> Sound_Buffer_Factory::Create_Buffer() {
  return std::make_unique<Sound_Buffer>(nowMs, samples);
}
