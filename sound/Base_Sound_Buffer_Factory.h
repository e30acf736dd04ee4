#pragma once

#include <memory>

class Base_Sound_Buffer;

// Makes every buffer the sound device plays a sample on.
class Base_Sound_Buffer_Factory {
 public:
  virtual ~Base_Sound_Buffer_Factory() = default;
  virtual bool Initialise() = 0;
  virtual std::unique_ptr<Base_Sound_Buffer> Create_Buffer() = 0;
  // Gives back what the buffers shared; the device calls it once every
  // buffer made is gone and before its mixer closes.
  virtual void Release() = 0;
};
