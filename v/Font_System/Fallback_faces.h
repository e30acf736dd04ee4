#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

class Installed_font;
struct _FcConfig;
struct _FcFontSet;

// The installed fonts a character a font's own face lacks is drawn from,
// as the system's font configuration orders them for a language. Asking
// the configuration is slow, so each language's order is asked for once
// and each character's face is remembered; one set is shared by every font
// that needed it and goes with the last of them.
class Fallback_faces {
 public:
  static std::shared_ptr<Fallback_faces> Acquire();

  ~Fallback_faces();
  Fallback_faces(const Fallback_faces &) = delete;
  Fallback_faces &operator=(const Fallback_faces &) = delete;

  // The first scalable, uncoloured installed face of the language's order
  // that has a glyph for the character; null when none has. An empty
  // language is the system's own (its locale's).
  std::shared_ptr<Installed_font> Face_For(char32_t character, const std::string &language);

  // The language a font's character set prefers ("ANSI" prefers none).
  static std::string Language_Of(const std::string &characterSet);

 private:
  struct Order {
    _FcFontSet *fonts = nullptr;
    // Null where no installed face has the character.
    std::unordered_map<char32_t, std::shared_ptr<Installed_font>> chosen;
  };

  Fallback_faces();
  Order &Order_For(const std::string &language);
  std::shared_ptr<Installed_font> Choose(const Order &order, char32_t character) const;

  _FcConfig *config = nullptr;
  std::map<std::string, Order> orders;
};
