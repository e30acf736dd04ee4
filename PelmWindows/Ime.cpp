/*
 * Switches text input on and off for the program's one input method and works out the language it
 * composes in. The language is first taken from the locale variables when the instance is first
 * asked for; an engine name from the desktop may replace it later, and an empty name brings the
 * locale's back. Open starts the platform's text input and then reports where typed text comes
 * from. Close settles the shown composition before it stops the input, and both do nothing when
 * the state is already right.
 */
#include "PelmWindows/Ime.h"

#include "PelmWindows/Ime_Composition.h"
#include "core/Diagnostic_Trace.h"
#include "platform/Input_Method.h"
#include "platform/Text_Input.h"

#include <cstdlib>
#include <string_view>

namespace {

// The locale whose language the player types in, by the usual precedence.
const char *Player_Locale() {
  for (const char *const variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char *const value = std::getenv(variable);
    // A variable that is set but empty counts as unset, so the next one gets its turn.
    if (value != nullptr && value[0] != '\0') {
      return value;
    }
  }
  return nullptr;
}

}  // namespace

Ime &Ime::Instance() {
  static Ime ime;
  // A second static, so that the locale is read once, on the first call, after ime itself has been
  // constructed.
  static const bool languageRead = [] {
    ime.language = Language_Of_Locale(Player_Locale());
    ime.localeLanguage = ime.language;
    return true;
  }();
  (void)languageRead;
  return ime;
}

int32_t Ime::Language_Of_Locale(const char *const locale) {
  if (locale == nullptr) {
    return LANGUAGE_OTHER;
  }
  const std::string_view name(locale);
  // The start of the name decides and case counts: "ja" and "ja_JP.UTF-8" both match, "JA" does
  // not.
  if (name.starts_with("ja")) {
    return LANGUAGE_JAPANESE;
  }
  if (name.starts_with("ko")) {
    return LANGUAGE_KOREAN;
  }
  if (!name.starts_with("zh")) {
    return LANGUAGE_OTHER;
  }
  // Taiwan, Hong Kong and Macau write the traditional characters.
  for (const std::string_view region : {"zh_TW", "zh_HK", "zh_MO"}) {
    if (name.starts_with(region)) {
      return LANGUAGE_TRADITIONAL_CHINESE;
    }
  }
  // Any other Chinese name ends here, a bare "zh" as well as "zh_CN.UTF-8".
  return LANGUAGE_SIMPLIFIED_CHINESE;
}

void Ime::Open() {
  if (open) {
    return;
  }
  platform::Start_Text_Input();
  open = true;
  Report_Source();
}

void Ime::Set_Engine_Language(const std::wstring &name) {
  if (name.empty()) {
    language = localeLanguage;
    return;
  }
  // Locale names are plain ASCII; anything else names no language we know.
  std::string narrow;
  for (const wchar_t c : name) {
    narrow.push_back(c > 0 && c < 0x80 ? static_cast<char>(c) : '?');
  }
  language = Language_Of_Locale(narrow.c_str());
}

void Ime::Set_Caret_Rect(const float left, const float top, const float right, const float bottom) {
  platform::Input_Method::Instance().Set_Caret(static_cast<int32_t>(left), static_cast<int32_t>(top),
                                               static_cast<int32_t>(right - left),
                                               static_cast<int32_t>(bottom - top));
}

void Ime::Report_Source() {
  using Source = platform::Input_Method::Source;
  const Source source = platform::Input_Method::Instance().Current_Source();
  // None is not remembered: going from Desktop to None and back to Desktop traces nothing new.
  if (source == Source::None || static_cast<int32_t>(source) == reportedSource) {
    return;
  }
  reportedSource = static_cast<int32_t>(source);
  Diagnostic_Trace(source == Source::Desktop ? "input method: the desktop's, through IBus\n"
                                             : "input method: none reached; typed text from SDL's text events\n");
}

bool Ime::Shows_Candidates() const {
  return Is_Input_Method() || platform::Input_Method::Instance().Is_Taking_Keys();
}

void Ime::Close() {
  if (!open) {
    return;
  }
  const platform::Input_Method &method = platform::Input_Method::Instance();
  // An input method that takes the keys decides by Keeps_Composition, whatever the language; the
  // Korean rule applies just when none does.
  if (method.Is_Taking_Keys()) {
    if (method.Keeps_Composition()) {
      Ime_Composition::Instance().Complete();
    } else {
      Ime_Composition::Instance().Remove();
    }
  } else if (language != LANGUAGE_KOREAN) {
    Ime_Composition::Instance().Complete();
  } else {
    Ime_Composition::Instance().Abandon();
  }
  platform::Stop_Text_Input();
  open = false;
}
