#include "v/Rasteriser/DirectX_8/Display_system.h"

#include "platform/Render_System.h"
#include "v/Rasteriser/DirectX_8/Enumeration.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Rasteriser/DirectX_8/Rasteriser_driver.h"

Display_system::Display_system(Engine_options &options_, System_services &services_,
                               std::unique_ptr<platform::Render_System> system_)
    : options(options_), services(services_), system(std::move(system_)) {}

Display_system::~Display_system() {
  // The adapter tree goes before the driver, which goes last.
  adapters.clear();
  driver.reset();
}

void Display_system::Enumerate() {
  if (adapters.empty() && system != nullptr) {
    DirectX_8::Enumeration::Enumerate(*system, options, adapters);
  }
}

void Display_system::Install_Driver(std::unique_ptr<Rasteriser_driver> newDriver) {
  driver.reset();
  driver = std::move(newDriver);
}

Rasteriser_material *Display_system::Standard_Material(const uint32_t number) const {
  if (number == 0 || number > STANDARD_MATERIAL_COUNT) {
    return nullptr;
  }
  return standardMaterials[number - 1];
}

void Display_system::Set_Standard_Material(const uint32_t number, Rasteriser_material *const material) {
  if (number != 0 && number <= STANDARD_MATERIAL_COUNT) {
    standardMaterials[number - 1] = material;
  }
}

void Display_system::Set_Screen_Size(const uint32_t width, const uint32_t height) {
  screenWidth = width;
  screenHeight = height;
  if (gameInterface != nullptr) {
    gameInterface->Take_Display_Size(width, height);
  }
}

void Display_system::Apply_Full_Screen_Window_Style() {
  if (gameInterface != nullptr) {
    gameInterface->Apply_Full_Screen_Window_Style();
  }
}
