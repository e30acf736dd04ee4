#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPwEditBox;
class CPwImeListBox;
struct Ime_Candidate_List;

// What the input method sends while text is being composed, carried into
// the edit box that holds the focus: the text being composed is shown in
// the box at the caret (and as the candidate list's title while there is
// one), replacing what was shown before; the candidates go to the one
// candidate list, made on first need. Nothing happens while the focus is
// not on an edit box. One per program.
class Ime_Composition {
 public:
  static Ime_Composition &Instance();

  Ime_Composition() = default;
  Ime_Composition(const Ime_Composition &) = delete;
  Ime_Composition &operator=(const Ime_Composition &) = delete;

  // Longest composition shown, in characters: the rest is the input
  // method's still, and shows as it comes within.
  static constexpr size_t MAX_SHOWN = 1024;

  // The text being composed, with the input method's cursor and the length
  // of the part it is converting there, or the attribute of each character
  // when the input method gives them. An empty text ends the composition,
  // removing what it showed.
  void On_Editing(const std::wstring &text, int32_t cursor, int32_t selectionLength,
                  const std::vector<uint8_t> &attributes = {});
  // Finished text arrives as typed characters: the composition it replaces
  // is removed from the box first.
  void Before_Typed_Text();
  // The shown composition becomes typed text (the input method closes
  // with it completed).
  void Complete();
  // The composition leaves the box: the input method dropped it.
  void Remove();
  // The input method closes with its composition left as it stands in the
  // box (Korean): what follows starts afresh, and the box is no longer
  // composing.
  void Abandon();
  // Text fit for one row or one line: line breaks and other control
  // characters become spaces.
  static std::wstring One_Line(std::wstring_view text);
  void On_Candidates(const Ime_Candidate_List &candidates);
  // Destroys the candidate list.
  void Close_Candidates();
  // A picked candidate is typed into the box in place of the composition.
  void Insert_Text(const std::wstring &text);

  bool Is_Composing() const { return composing; }
  CPwImeListBox *Candidate_List() const;

 private:
  CPwEditBox *Focused_Edit_Box() const;
  void Begin(CPwEditBox &editBox);
  void End(CPwEditBox &editBox, bool keepText);
  // Cuts text about to be typed in place of the composition to what the
  // box's length limit leaves room for.
  static void Keep_Within_Room(const CPwEditBox &editBox, std::wstring &typed);
  // The composition shown stays as typed text, as far as the box's length
  // limit leaves room for it (the text after it stays).
  void Keep_Shown(CPwEditBox &editBox);
  void Show(CPwEditBox &editBox, const std::wstring &text, std::vector<uint8_t> attributes, bool limit);

  bool composing = false;
  // Characters of the composition shown in the box after its start.
  size_t shownLength = 0;
};
