/*
 * Holds one line of text with a caret, edited by keys and typed characters and drawn by the skin.
 * The caret is an index from 0 to the text's length; moving and deleting follow the clusters of
 * the font's layout, while the length limit counts UTF-16 units. Gaining the focus opens the
 * shared input method and losing it closes it, except when the focus goes to the candidate list. A
 * running composition is a span of the text itself, given by its start and the number of its
 * attributes.
 */
#include "PelmWindows/CPwEditBox.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/Ime.h"
#include "PelmWindows/Virtual_Key_Codes.h"
#include "core/Character_Kinds.h"
#include "core/Text_Encoding.h"
#include "platform/Key_State.h"
#include "v/Font_System/Font_reference.h"
#include "v/Font_System/Line_layout.h"
#include "v/Font_System/Text_runs.h"
#include "v/Structures/Draw_state.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>
#include <string_view>

namespace {

// Characters that paths may not hold, and those that file names may not.
constexpr std::wstring_view NOT_IN_PATHS = L"\"*<>?|";
constexpr std::wstring_view NOT_IN_FILE_NAMES = L"\"*/:<>?\\|";

// A format that expands beyond this is cut all the same; the bound only
// limits the work done for it.
constexpr size_t MAX_FORMAT_BUFFER = 65536;

std::wstring Format(const wchar_t *format, va_list arguments) {
  std::wstring buffer(CPwEditBox::MAX_FORMATTED_TEXT + 1, L'\0');
  while (true) {
    va_list copy;
    // Formatting uses up the argument list, so every try works on a fresh copy.
    va_copy(copy, arguments);
    const int written = std::vswprintf(buffer.data(), buffer.size(), format, copy);
    va_end(copy);
    if (written >= 0) {
      buffer.resize(static_cast<size_t>(written));
      break;
    }
    // A negative result means a buffer too small or a text that cannot be converted, and does not
    // tell which. Doubling would never help the second, so the tries end here with an empty text.
    if (buffer.size() >= MAX_FORMAT_BUFFER) {
      buffer.clear();
      break;
    }
    buffer.assign(buffer.size() * 2, L'\0');
  }
  if (buffer.size() > CPwEditBox::MAX_FORMATTED_TEXT) {
    buffer.resize(CPwEditBox::MAX_FORMATTED_TEXT);
  }
  return buffer;
}

// The caret's places round the clusters next to a place in the text (one
// flag per character, true where a cluster starts): the start of the one
// before, the end of the one after.
size_t Cluster_Before(const std::vector<bool> &starts, const size_t place) {
  // The place must be at least 1, or the subtraction wraps. With the flags true, true, false,
  // true, place 3 steps back from 2 to 1, where a cluster starts.
  size_t before = place - 1;
  while (before > 0 && !starts[before]) {
    --before;
  }
  return before;
}

size_t Cluster_After(const std::vector<bool> &starts, const size_t place) {
  // With the same flags, place 1 steps on from 2 to 3. After the last cluster the result is the
  // text's length.
  size_t after = place + 1;
  while (after < starts.size() && !starts[after]) {
    ++after;
  }
  return after;
}

}  // namespace

CPwEditBox::CPwEditBox() = default;

CPwEditBox::~CPwEditBox() = default;

bool CPwEditBox::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWidget::IsKindOf(idLow, idHigh);
}

bool CPwEditBox::Accepts(const int32_t kind) const {
  if (kind != KIND_LOSE_FOCUS || !composing) {
    return CPwWidget::Accepts(kind);
  }
  const Ime &ime = Ime::Instance();
  // During a composition the answer is yes for Chinese input; otherwise it is yes only when the
  // pending click lands within the candidate list, so that a click elsewhere does not break the
  // composition off.
  if (ime.IsChinese()) {
    return true;
  }
  const CPwWidget *const candidates = ime.GetCandidateList();
  const CPwWidget *const target = CPwApplication::GetPendingClickTarget();
  return candidates != nullptr && target != nullptr && candidates->IsDescendant(target);
}

void CPwEditBox::Draw(Draw_context &context) {
  CPwSkin *const skin = GetDrawingSkin();
  if (IsVisible() && skin != nullptr) {
    skin->DrawEditBox(context, *this);
  }
}

void CPwEditBox::OnSetFocus(CPwWidget *) {
  caret = static_cast<int32_t>(text.size());
  Ime::Instance().Open();
  imeOpened = true;
}

void CPwEditBox::OnKillFocus(CPwWidget *const next) {
  // Choosing a candidate is part of the typing, so the caret and the input method are left as they
  // are.
  if (next != nullptr && next == Ime::Instance().GetCandidateList()) {
    return;
  }
  caret = 0;
  Ime::Instance().Close();
  imeOpened = false;
}

void CPwEditBox::OnDestroy() {
  if (background != nullptr) {
    if (CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer()) {
      renderer->Free_Sprite(background);
    }
  }
  // Only the box that opened the input method closes it: destroying some
  // other box must not stop the typing in the focused one.
  if (imeOpened) {
    Ime::Instance().Close();
  }
  CPwWidget::OnDestroy();
}

void CPwEditBox::OnKeyDown(const uint32_t virtualKey, uint32_t) {
  if (!IsEnabled()) {
    return;
  }
  const int32_t length = static_cast<int32_t>(text.size());
  switch (virtualKey) {
    case VK_BACK: Delete_Before_Caret(); break;
    case VK_DELETE: Delete_After_Caret(); break;
    case VK_HOME: caret = 0; break;
    case VK_END: caret = length; break;
    // There is only one line, so Up and Down move the caret as Left and Right do.
    case VK_LEFT:
    case VK_UP: Move_Caret_Left(); break;
    case VK_RIGHT:
    case VK_DOWN: Move_Caret_Right(); break;
    default: break;
  }
}

std::vector<bool> CPwEditBox::Cluster_Starts() const {
  Line_layout layout;
  Font_reference *const font = GetDrawingFont();
  if (font != nullptr && font->font != nullptr) {
    Draw_state state;
    state.font = font;
    font->font->Lay_Out_Line(state, text, layout);
  }
  // Without a usable font, or when the layout's flags do not match the text in number, every
  // character counts as a cluster of its own. Callers can therefore index the flags with any place
  // below the text's length.
  if (layout.cluster_starts.size() != text.size()) {
    layout.cluster_starts.assign(text.size(), true);
  }
  return layout.cluster_starts;
}

// Typists of the scripts whose clusters are built of parts typed one by
// one take back the last part typed; the others the whole cluster. The
// caret inside a cluster takes what lies between it and the cluster's start.
void CPwEditBox::Delete_Before_Caret() {
  if (caret < 1) {
    return;
  }
  const auto place = static_cast<size_t>(caret);
  const std::vector<bool> starts = Cluster_Starts();
  const size_t start = Cluster_Before(starts, place);
  // The end of the text is tested first, as the flags have no entry for it.
  const bool afterCluster = place == text.size() || starts[place];
  // With five characters, the last cluster starting at 3 and the caret at 5, taking the last part
  // erases from 4, and taking the whole cluster erases from 3. The caret ends where the erasing
  // began.
  const size_t from =
      afterCluster && Text_runs::Backspace_Takes_Last_Character(static_cast<char32_t>(text[start])) ? place - 1
                                                                                                    : start;
  text.erase(from, place - from);
  caret = static_cast<int32_t>(from);
}

void CPwEditBox::Delete_After_Caret() {
  if (static_cast<size_t>(caret) >= text.size()) {
    return;
  }
  const auto place = static_cast<size_t>(caret);
  // Forward deletion takes the whole cluster whatever the script, or the rest of it when the caret
  // stands inside one. The caret keeps its place.
  text.erase(place, Cluster_After(Cluster_Starts(), place) - place);
}

void CPwEditBox::Move_Caret_Left() {
  if (caret >= 1) {
    caret = platform::Is_Control_Down()
                ? 0
                : static_cast<int32_t>(Cluster_Before(Cluster_Starts(), static_cast<size_t>(caret)));
  }
}

void CPwEditBox::Move_Caret_Right() {
  const int32_t length = static_cast<int32_t>(text.size());
  if (caret < length) {
    caret = platform::Is_Control_Down()
                ? length
                : static_cast<int32_t>(Cluster_After(Cluster_Starts(), static_cast<size_t>(caret)));
  }
}

void CPwEditBox::OnChar(const wchar_t character, uint32_t) {
  // Backspace and Enter arrive as keys; control characters and the others
  // no name may hold are dropped. The limit counts the UTF-16 units that
  // files and messages carry, so that a fixed field holds all the box took.
  const std::wstring_view typed(&character, 1);
  // With a limit of 8 and 7 units used, a character of one unit is taken, while one of two units
  // would make 9 and is dropped.
  if (!IsEnabled() || !Is_Name_Character(static_cast<char32_t>(character)) ||
      Utf16_Length(text) + Utf16_Length(typed) > maxLength || !Accepts_Character(character)) {
    return;
  }
  text.insert(static_cast<size_t>(caret), 1, character);
  ++caret;
}

bool CPwEditBox::Accepts_Character(const wchar_t character) const {
  switch (filterMode) {
    case FILTER_ANY: return true;
    case FILTER_PATH: return NOT_IN_PATHS.find(character) == std::wstring_view::npos;
    case FILTER_FILE_NAME:
      // A name may not start with a dot.
      return NOT_IN_FILE_NAMES.find(character) == std::wstring_view::npos && !(character == L'.' && caret == 0);
    default: return false;
  }
}

void CPwEditBox::Replace_Text(std::wstring newText) {
  // This must be known before the text changes: a caret at the old end moves to the new end, while
  // one elsewhere keeps its index unless the new text is shorter. Caret 3 in a text of 3 goes to 6
  // in a text of 6, but caret 1 stays at 1.
  const bool caretAtEnd = caret == static_cast<int32_t>(text.size());
  text = std::move(newText);
  const int32_t length = static_cast<int32_t>(text.size());
  if (caretAtEnd || caret > length) {
    caret = length;
  }
}

void CPwEditBox::SetText(const std::wstring &newText) { Replace_Text(newText); }

void CPwEditBox::SetTextAnsi(const char *const narrowText) {
  if (narrowText != nullptr) {
    Replace_Text(Ansi_To_Wide(narrowText));
  }
}

void CPwEditBox::SetNumber(const uint32_t value) { Replace_Text(std::to_wstring(value)); }

void CPwEditBox::SetTextFormat(const wchar_t *const format, ...) {
  if (format == nullptr) {
    return;
  }
  va_list arguments;
  va_start(arguments, format);
  std::wstring formatted = Format(format, arguments);
  va_end(arguments);
  Replace_Text(std::move(formatted));
}

void CPwEditBox::Clear() {
  text.clear();
  caret = 0;
  composing = false;
  compositionStart = 0;
}

void CPwEditBox::ApplyMaxLength() {
  // The setters do not check the limit, so a text they set may exceed it until it is cut here.
  if (const size_t kept = Characters_Within(text, maxLength); kept < text.size()) {
    Replace_Text(text.substr(0, kept));
  }
}

size_t CPwEditBox::Characters_Within(const std::wstring_view characters, const size_t units) {
  size_t used = 0;
  for (size_t i = 0; i < characters.size(); ++i) {
    // A character counts whole or not at all. With 3 units to fill and characters of 1, 2 and 1
    // units, the sum runs 1, 3, 4, so two characters fit.
    used += Utf16_Length(characters.substr(i, 1));
    if (used > units) {
      return i;
    }
  }
  return characters.size();
}

std::wstring_view CPwEditBox::Composition() const {
  if (!composing) {
    return {};
  }
  // The text may have been replaced by a shorter one since the composition began, and substr
  // throws when the start lies past the end. A count that runs past the end is cut by substr
  // itself.
  const size_t start = std::min(static_cast<size_t>(std::max(compositionStart, 0)), text.size());
  return std::wstring_view(text).substr(start, compositionAttributes.size());
}

size_t CPwEditBox::Composition_Room() const {
  const size_t rest = Utf16_Length(text) - Utf16_Length(Composition());
  // With a limit of 10 and 8 units in the text, 3 of them composed, the rest takes 5 and leaves
  // room for 5. The comparison keeps the unsigned subtraction from wrapping when the rest alone
  // exceeds the limit.
  return maxLength > rest ? maxLength - rest : 0;
}

size_t CPwEditBox::Composition_Fitting() const { return Characters_Within(Composition(), Composition_Room()); }

void CPwEditBox::SetCaretPos(const int32_t index) {
  const int32_t length = static_cast<int32_t>(text.size());
  caret = index < 0 ? 0 : (index < length ? index : length);
}

void CPwEditBox::SetComposing(const bool on) {
  composing = on;
  if (on) {
    compositionStart = caret;
  } else {
    compositionStart = 0;
    compositionAttributes.clear();
  }
}

bool CPwEditBox::SetBackground(const std::string &imageName) {
  CPwRenderer *const renderer = CPwApplication::Instance().GetRenderer();
  if (renderer == nullptr) {
    return true;
  }
  Sprite *loaded = renderer->Load_Sprite(imageName);
  // True reports failure, and the old background then stays, since the new one is loaded before
  // the old one is freed.
  if (loaded == nullptr) {
    return true;
  }
  if (background != nullptr) {
    renderer->Free_Sprite(background);
  }
  background = loaded;
  return false;
}
