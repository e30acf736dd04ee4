#include "v/Font_System/Fallback_faces.h"

#include "core/Printable_Text.h"
#include "v/Font_System/Font_configuration.h"
#include "v/Font_System/Font_file_reader.h"
#include "v/Font_System/Installed_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Character_set_language {
  const char *characterSet;
  const char *language;
};

// Where a character is shared between scripts (the Han ideographs above
// all), the language decides which form is drawn.
constexpr std::array<Character_set_language, 4> FALLBACK_LANGUAGES = {{
    {"CHINESE_BIG5", "zh-tw"},
    {"SHIFTJIS", "ja"},
    {"JOHAB", "ko"},
    {"THAI", "th"},
}};

// Beyond the last code point nothing is a character.
constexpr char32_t LAST_CODE_POINT = 0x10FFFF;

std::weak_ptr<Fallback_faces> &Shared_Fallbacks() {
  static std::weak_ptr<Fallback_faces> shared;
  return shared;
}

// A face the text can use: outlines it can draw at any size, in grey.
bool Usable_Fallback(FcPattern *const font) {
  FcBool scalable = FcFalse;
  if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || scalable == FcFalse) {
    return false;
  }
  FcBool colour = FcFalse;
  return FcPatternGetBool(font, FC_COLOR, 0, &colour) != FcResultMatch || colour == FcFalse;
}

// Reading the configuration never waits on what it names; what it leaves
// out is told, once for the process's set of fallbacks.
_FcConfig *Load_Configuration() {
  Font_configuration::Loaded loaded = Font_configuration::Load();
  for (const std::string &skipped : loaded.skipped) {
    std::fprintf(stderr, "quellvane: warning: %s\n", Printable_Text(skipped).c_str());
  }
  if (loaded.config == nullptr) {
    std::fprintf(stderr, "quellvane: warning: no font configuration is read; characters the game's fonts lack show "
                         "as boxes\n");
  }
  return loaded.config;
}

}  // namespace

std::shared_ptr<Fallback_faces> Fallback_faces::Acquire() {
  std::weak_ptr<Fallback_faces> &shared = Shared_Fallbacks();
  if (auto existing = shared.lock()) {
    return existing;
  }
  std::shared_ptr<Fallback_faces> made(new Fallback_faces());
  shared = made;
  return made;
}

Fallback_faces::Fallback_faces() : config(Load_Configuration()) {}

Fallback_faces::~Fallback_faces() {
  for (auto &[language, order] : orders) {
    order.chosen.clear();
    if (order.fonts != nullptr) {
      FcFontSetDestroy(order.fonts);
    }
  }
  if (config != nullptr) {
    FcConfigDestroy(config);
  }
}

std::string Fallback_faces::Language_Of(const std::string &characterSet) {
  for (const Character_set_language &entry : FALLBACK_LANGUAGES) {
    if (Font_file_reader::Same_Word(characterSet, entry.characterSet)) {
      return entry.language;
    }
  }
  return {};
}

std::shared_ptr<Installed_font> Fallback_faces::Face_For(const char32_t character, const std::string &language) {
  if (character > LAST_CODE_POINT || config == nullptr) {
    return nullptr;
  }
  Order &order = Order_For(language);
  if (const auto known = order.chosen.find(character); known != order.chosen.end()) {
    return known->second;
  }
  std::shared_ptr<Installed_font> face = Choose(order, character);
  order.chosen.emplace(character, face);
  return face;
}

// The installed fonts in the order the configuration prefers them for a
// sans-serif text of the language, every one of them kept: coverage is
// asked of each per character.
Fallback_faces::Order &Fallback_faces::Order_For(const std::string &language) {
  const auto [found, made] = orders.try_emplace(language);
  Order &order = found->second;
  if (!made) {
    return order;
  }
  FcPattern *const pattern = FcPatternCreate();
  if (pattern == nullptr) {
    return order;
  }
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>("sans-serif"));
  if (!language.empty()) {
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8 *>(language.c_str()));
  }
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultMatch;
  order.fonts = FcFontSort(config, pattern, FcFalse, nullptr, &result);
  FcPatternDestroy(pattern);
  return order;
}

std::shared_ptr<Installed_font> Fallback_faces::Choose(const Order &order, const char32_t character) const {
  if (order.fonts == nullptr) {
    return nullptr;
  }
  for (int i = 0; i < order.fonts->nfont; ++i) {
    FcPattern *const font = order.fonts->fonts[i];
    FcCharSet *characters = nullptr;
    FcChar8 *file = nullptr;
    int index = 0;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch ||
        FcCharSetHasChar(characters, character) == FcFalse || !Usable_Fallback(font) ||
        FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
      continue;
    }
    if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) {
      index = 0;
    }
    // The configuration's record of a file can be older than the file, and
    // the font engine would wait on a pipe put in its place.
    struct stat status {};
    if (::stat(reinterpret_cast<const char *>(file), &status) != 0 || !S_ISREG(status.st_mode)) {
      continue;
    }
    std::string error;
    std::shared_ptr<Installed_font> face =
        Installed_font::Acquire_System(reinterpret_cast<const char *>(file), index, error);
    // The record's character set may also claim what the face lacks.
    if (face != nullptr && FT_Get_Char_Index(face->Face(), character) != 0) {
      return face;
    }
  }
  return nullptr;
}
