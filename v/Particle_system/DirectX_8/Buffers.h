#pragma once

class Rasteriser_driver;

namespace Particle_system::DirectX_8 {

// What every store of this driver shares: the driver that made it, which
// it draws through. Borrowed; stores go before their driver.
class Buffers {
 public:
  explicit Buffers(Rasteriser_driver &driver) : driver(driver) {}

  Rasteriser_driver &Driver() const { return driver; }

 protected:
  Rasteriser_driver &driver;
};

}  // namespace Particle_system::DirectX_8
