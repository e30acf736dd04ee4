#pragma once

#include <cstdint>
#include <string>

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

  // The text being composed, with the input method's cursor and the length
  // of the part it is converting there. An empty text ends the composition,
  // removing what it showed.
  void On_Editing(const std::wstring &text, int32_t cursor, int32_t selectionLength);
  // Finished text arrives as typed characters: the composition it replaces
  // is removed from the box first.
  void Before_Typed_Text();
  // The shown composition becomes typed text (the input method closes
  // with it completed).
  void Complete();
  // The input method closes with its composition left as it stands in the
  // box (Korean): what follows starts afresh.
  void Abandon();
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
  void Show(CPwEditBox &editBox, const std::wstring &text, int32_t cursor, int32_t selectionLength,
            bool limit);

  bool composing = false;
  // Characters of the composition shown in the box after its start.
  size_t shownLength = 0;
};
