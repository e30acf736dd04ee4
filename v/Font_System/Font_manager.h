#pragma once

#include "v/Font_System/Font_reference.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

class Display_system;

// Loads fonts by name for the life of the display and shares them: a name
// loaded again returns the same reference with its count raised. Fonts are
// never released one by one; they all go with the manager.
class Font_manager {
 public:
  // The display (borrowed) must outlive the manager.
  explicit Font_manager(Display_system &display);
  ~Font_manager();
  Font_manager(const Font_manager &) = delete;
  Font_manager &operator=(const Font_manager &) = delete;

  // A name without extension finds its ".FONT" file, else its ".TTF". Null
  // for another extension, a name with neither file, or a TrueType font
  // that could not be made; Last_Error then says why.
  Font_reference *Load(const std::string &name);
  // Around a device reset, in name order.
  void Release_Device_Objects();
  void Recreate_Device_Objects();

  const std::string &Last_Error() const { return lastError; }
  size_t Font_Count() const { return fonts.size(); }

 private:
  // Load without the names already asked for: finds the font by its key, or
  // makes it.
  Font_reference *Find_Or_Create(const std::string &name);
  std::unique_ptr<Base_font> Create(const std::string &name);

  Display_system &display;
  std::map<std::string, std::unique_ptr<Font_reference>> fonts;
  // Names given without extension, by the key of the font each loaded:
  // windows ask for their fonts every frame, and the files are looked for
  // only the first time.
  std::map<std::string, std::string> loadedWithoutExtension;
  // Every name that loaded a font, exactly as it was asked for, so that the
  // fonts asked for every frame are found without building their key.
  std::unordered_map<std::string, Font_reference *> loadedAs;
  std::string lastError;
};
