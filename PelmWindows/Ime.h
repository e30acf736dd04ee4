#pragma once

#include <cstdint>
#include <string>

class CPwWidget;

// The input method of the game window. Typed text reaches the program as
// characters only while it is open; the edit box opens it while it holds
// the keyboard focus and closes it when the focus leaves. One per program.
class Ime {
 public:
  // The input method's language, as the composing rules need it.
  static constexpr int32_t LANGUAGE_OTHER = 0;
  static constexpr int32_t LANGUAGE_TRADITIONAL_CHINESE = 1;
  static constexpr int32_t LANGUAGE_JAPANESE = 2;
  static constexpr int32_t LANGUAGE_KOREAN = 3;
  static constexpr int32_t LANGUAGE_SIMPLIFIED_CHINESE = 4;

  static Ime &Instance();

  Ime() = default;
  virtual ~Ime() = default;
  Ime(const Ime &) = delete;
  Ime &operator=(const Ime &) = delete;

  // Starts text input unless it is on already: through the desktop's input
  // method when one answers, else as plain typed characters. The trace says
  // which, whenever it changes.
  void Open();
  // Stops text input when it is on. A composition still open is completed
  // first (kept as typed text), except in Korean, whose input method
  // completes its syllables itself. The desktop's input method says itself
  // which compositions it keeps when the focus leaves; the others leave
  // the box, as they leave the input method.
  void Close();
  bool IsOpen() const { return open; }

  // The language of the player's locale, read once when the program
  // starts: the input method on Linux is the one the desktop runs for it.
  int32_t GetLanguage() const { return language; }
  // Whether the language is one typed through an input method at all.
  bool Is_Input_Method() const { return language != LANGUAGE_OTHER; }
  // Whether candidates are listed: in an input method's language, and in
  // any language while the desktop's input method takes the keys (its
  // engines offer tables for any script, emoji and word completion).
  bool Shows_Candidates() const;
  // The language of a locale name such as "zh_TW.UTF-8"; LANGUAGE_OTHER
  // for null, empty and every other locale.
  static int32_t Language_Of_Locale(const char *locale);
  void SetLanguage(int32_t newLanguage) { language = newLanguage; }
  // The desktop input method's language as a locale name; an empty name
  // leaves the locale's.
  void Set_Engine_Language(const std::wstring &name);
  // Where the caret is on the screen, for a panel the input method may show.
  void Set_Caret_Rect(float left, float top, float right, float bottom);
  // Traces the source of typed text when it differs from the one traced last.
  void Report_Source();
  bool IsChinese() const {
    return language == LANGUAGE_TRADITIONAL_CHINESE || language == LANGUAGE_SIMPLIFIED_CHINESE;
  }

  // The list of candidates shown beside the composing edit box (borrowed;
  // null while there is none). Its owner clears it before ending it.
  CPwWidget *GetCandidateList() const { return candidateList; }
  void SetCandidateList(CPwWidget *list) { candidateList = list; }

 private:
  bool open = false;
  int32_t language = LANGUAGE_OTHER;
  int32_t localeLanguage = LANGUAGE_OTHER;
  int32_t reportedSource = 0;
  CPwWidget *candidateList = nullptr;
};
