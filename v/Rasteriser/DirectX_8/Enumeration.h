#pragma once

#include "v/Rasteriser/DirectX_8/Driver_enumeration.h"

#include <string>

namespace platform {
class Render_System;
}

class Engine_options;

namespace DirectX_8::Enumeration {

// Adds every usable adapter of the system to the list, newest first. An
// adapter is usable with at least one device that accepts at least one mode.
void Enumerate(platform::Render_System &system, const Engine_options &options, Adapter_list &adapters);

// The text of "enumerations.txt": per adapter a line with its driver file
// and description, a line per device, then an empty line.
std::string Enumerations_Text(const Adapter_list &adapters);
// Writes the text to the file, created anew; false when it cannot be.
bool Write_Enumerations(const Adapter_list &adapters, const std::string &path);

}  // namespace DirectX_8::Enumeration
