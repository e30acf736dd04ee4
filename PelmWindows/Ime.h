#pragma once

#include <cstdint>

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

  // Starts text input unless it is on already.
  void Open();
  // Stops text input when it is on.
  void Close();
  bool IsOpen() const { return open; }

  // LANGUAGE_OTHER until the input method reports another.
  int32_t GetLanguage() const { return language; }
  void SetLanguage(int32_t newLanguage) { language = newLanguage; }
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
  CPwWidget *candidateList = nullptr;
};
