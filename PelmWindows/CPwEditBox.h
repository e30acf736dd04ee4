#pragma once

#include "PelmWindows/CPwWidget.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct Sprite;

// A single line of text entry: a wide text with a caret, edited by keys and
// characters while the box holds the keyboard focus. The caret steps over,
// and Delete removes, whole clusters as the box's font shows them (a
// letter with its marks, a syllable, an emoji sequence); Backspace takes a
// whole cluster or its last character, as the cluster's script is typed.
// It limits the length of its text, typed or composed, in the UTF-16 units
// that files and messages carry, refuses the characters no name may hold
// (Is_Name_Character) and can refuse those that paths or file names may
// not hold. The input method is open while it has the focus; composed text
// is written into it through the same operations that programs use. No
// selection, no clipboard, no events: owners read the text.
class CPwEditBox : public CPwWidget {
 public:
  static constexpr uint32_t ID_LOW = 0x1C0A4E3D;
  static constexpr uint32_t ID_HIGH = 0x273271EA;

  // Filter modes.
  static constexpr int32_t FILTER_ANY = 0;
  static constexpr int32_t FILTER_PATH = 1;
  static constexpr int32_t FILTER_FILE_NAME = 2;

  static constexpr uint32_t DEFAULT_MAX_LENGTH = 30;
  // SetTextFormat keeps at most this many characters.
  static constexpr size_t MAX_FORMATTED_TEXT = 511;

  CPwEditBox();

  bool IsKindOf(uint32_t idLow, uint32_t idHigh) const override;
  // While composing (except in Chinese) the focus may go only to the
  // candidate list of the input method.
  bool Accepts(int32_t kind) const override;
  void Draw(Draw_context &context) override;
  void OnSetFocus(CPwWidget *previous) override;
  void OnKillFocus(CPwWidget *next) override;
  void OnDestroy() override;
  void OnKeyDown(uint32_t virtualKey, uint32_t repeat) override;
  void OnChar(wchar_t character, uint32_t repeat) override;

  // Every text change keeps the caret inside the text; a caret at the end
  // stays at the end.
  void SetText(const std::wstring &newText);
  // The narrow text in the ANSI code page; null changes nothing.
  void SetTextAnsi(const char *narrowText);
  void SetNumber(uint32_t value);
  // The formatted text, cut to MAX_FORMATTED_TEXT characters. Never pass a
  // text from a file or a player as the format.
  void SetTextFormat(const wchar_t *format, ...);
  // Empties the text and ends any composition.
  void Clear();
  // Cuts the text to the maximum length (never through a character).
  void ApplyMaxLength();
  // Within 0 ... the text length.
  void SetCaretPos(int32_t index);
  // Starting a composition marks the caret as its start.
  void SetComposing(bool on);
  void SetCompositionAttributes(const std::vector<uint8_t> &attributes) { compositionAttributes = attributes; }
  // An image drawn instead of the plain face; true when it failed (no
  // renderer, or the image does not load), leaving the previous one.
  bool SetBackground(const std::string &imageName);

  void SetMaxLength(uint32_t length) { maxLength = length; }
  void SetFilterMode(int32_t mode) { filterMode = mode; }

  const std::wstring &GetText() const { return text; }
  int32_t GetCaretPos() const { return caret; }
  uint32_t GetMaxLength() const { return maxLength; }
  int32_t GetFilterMode() const { return filterMode; }
  bool IsComposing() const { return composing; }
  int32_t GetCompositionStart() const { return compositionStart; }
  const std::vector<uint8_t> &GetCompositionAttributes() const { return compositionAttributes; }
  // The UTF-16 units the maximum length leaves for the composition (the
  // part its attributes cover) beside the rest of the text, and how many
  // of the composition's characters fit in them.
  size_t Composition_Room() const;
  size_t Composition_Fitting() const;
  // How many characters from the text's start fit in that many UTF-16 units.
  static size_t Characters_Within(std::wstring_view characters, size_t units);
  Sprite *GetBackground() const { return background; }

 protected:
  ~CPwEditBox() override;

 private:
  bool Accepts_Character(wchar_t character) const;
  void Replace_Text(std::wstring newText);
  // One flag per character, true where a cluster starts: as the box's
  // font lays the text out, or every character where no font does.
  std::vector<bool> Cluster_Starts() const;
  std::wstring_view Composition() const;
  void Delete_Before_Caret();
  void Delete_After_Caret();
  void Move_Caret_Left();
  void Move_Caret_Right();

  std::wstring text;
  Sprite *background = nullptr;
  int32_t caret = 0;
  uint32_t maxLength = DEFAULT_MAX_LENGTH;
  int32_t filterMode = FILTER_ANY;
  bool composing = false;
  int32_t compositionStart = 0;
  std::vector<uint8_t> compositionAttributes;
  // This box opened the input method when it took the focus, and has not
  // closed it since.
  bool imeOpened = false;
};
