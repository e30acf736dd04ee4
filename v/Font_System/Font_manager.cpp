/*
 * Turns font names into shared Font_reference objects and builds each font once. Load first tries
 * the name exactly as given; otherwise Find_Or_Create normalises it to a key, settles the
 * extension, and reuses the font under that key or has Create build one. The map fonts owns the
 * references and the two other maps only lead to them, which holds because no entry leaves fonts
 * while the manager lives.
 */
#include "v/Font_System/Font_manager.h"

#include "core/Random_access_file.h"
#include "v/Font_System/Bitmap_Font.h"
#include "v/Font_System/Font_file_reader.h"
#include "v/Font_System/TrueType_Font.h"
#include "v/Rasteriser/DirectX_8/Resource_name.h"

namespace {

bool Opens(const std::string &name) {
  Random_access_file file;
  return file.Open(std::wstring(name.begin(), name.end()), false);
}

// The extension with its dot, or empty when the last part of the name has none.
std::string Extension_Of(const std::string &name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("\\/");
  // A dot before the last slash belongs to a folder: "a.b/c" has its dot at 1 and its slash at 3,
  // so it counts as having no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return {};
  }
  return name.substr(dot);
}

}  // namespace

Font_manager::Font_manager(Display_system &display) : display(display) {}

Font_manager::~Font_manager() = default;

Font_reference *Font_manager::Load(const std::string &name) {
  lastError.clear();
  if (const auto known = loadedAs.find(name); known != loadedAs.end()) {
    ++known->second->reference_count;
    return known->second;
  }
  Font_reference *const loaded = Find_Or_Create(name);
  if (loaded != nullptr) {
    // Only successes are remembered, so a name that failed is looked for again on the next call.
    loadedAs.emplace(name, loaded);
  }
  return loaded;
}

Font_reference *Font_manager::Find_Or_Create(const std::string &name) {
  std::string key = name;
  Normalise_Resource_Name(key);
  const std::string asked = key;
  const bool bare = Extension_Of(key).empty();
  if (bare) {
    if (const auto known = loadedWithoutExtension.find(asked); known != loadedWithoutExtension.end()) {
      // Needs no check against end(): a bare name is recorded only once its font is in fonts.
      const auto found = fonts.find(known->second);
      ++found->second->reference_count;
      return found->second.get();
    }
    // ".FONT" wins when both files exist; with neither, the key stays bare and Create reports the
    // error.
    if (Opens(key + ".FONT")) {
      key += ".FONT";
    } else if (Opens(key + ".TTF")) {
      key += ".TTF";
    }
  }
  // The font may already be here under its full name: "MENU" completed to "MENU.FONT" meets the
  // one made for "MENU.FONT".
  if (const auto found = fonts.find(key); found != fonts.end()) {
    ++found->second->reference_count;
    if (bare) {
      loadedWithoutExtension[asked] = key;
    }
    return found->second.get();
  }
  std::unique_ptr<Base_font> font = Create(key);
  if (font == nullptr) {
    return nullptr;
  }
  // The count starts at 1, which stands for this first request, so it is not raised here.
  auto reference = std::make_unique<Font_reference>();
  reference->font = std::move(font);
  Font_reference *const made = reference.get();
  fonts[key] = std::move(reference);
  if (bare) {
    loadedWithoutExtension[asked] = key;
  }
  return made;
}

std::unique_ptr<Base_font> Font_manager::Create(const std::string &name) {
  const std::string extension = Extension_Of(name);
  if (Font_file_reader::Same_Word(extension, ".font")) {
    return std::make_unique<Bitmap_font>(display, name);
  }
  if (Font_file_reader::Same_Word(extension, ".ttf")) {
    auto font = std::make_unique<Truetype_font>(display, name);
    if (!font->Created()) {
      // The reason is copied out now because the font is destroyed on return.
      lastError = font->Error();
      if (font->Error_Line() != 0) {
        lastError += " (line " + std::to_string(font->Error_Line()) + ")";
      }
      return nullptr;
    }
    return font;
  }
  lastError = extension.empty() ? "no \".FONT\" or \".TTF\" file of that name" : "not a font file";
  return nullptr;
}

void Font_manager::Release_Device_Objects() {
  for (auto &[name, reference] : fonts) {
    reference->font->Release_Device_Objects();
  }
}

void Font_manager::Recreate_Device_Objects() {
  for (auto &[name, reference] : fonts) {
    reference->font->Recreate_Device_Objects();
  }
}
