/*
 * Builds the starting settings of a session from the network version and the current profile's
 * GUID. Without a profile the GUID bytes keep their default.
 */
#include "frontend/Program_DirectPlay_Settings.h"

#include "frontend/Product_Version.h"
#include "players/CUserProfileManager.h"
#include "players/User_Profile.h"

#include <cstring>

DirectPlay_Settings Program_DirectPlay_Settings() {
  DirectPlay_Settings settings;
  settings.versionMajor = Product_Version::networkMajor;
  settings.versionMinor = Product_Version::networkMinor;
  if (const User_Profile *const profile = CUserProfileManager::Current_Profile_If_Any()) {
    // The GUID's own byte layout: the three numbers little-endian, then the eight bytes.
    const User_Profile::Guid &guid = profile->Get_Guid();
    uint8_t *out = settings.profileGuid.data();
    // Lowest byte first, whatever the machine's byte order: 0x11223344 is written as 44 33 22 11.
    for (int32_t i = 0; i < 4; ++i) {
      *out++ = static_cast<uint8_t>(guid.Data1 >> (8 * i));
    }
    for (const uint16_t part : {guid.Data2, guid.Data3}) {
      *out++ = static_cast<uint8_t>(part);
      *out++ = static_cast<uint8_t>(part >> 8);
    }
    // Starts at byte 8, after the 4 + 2 + 2 bytes written above.
    std::memcpy(out, guid.Data4.data(), guid.Data4.size());
  }
  return settings;
}
