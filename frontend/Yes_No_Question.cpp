/*
 * Shows the player a question or a notice in a message box, unless an answerer is installed, which
 * then receives the text instead. All three methods share the single function held by Answerer.
 */
#include "frontend/Yes_No_Question.h"

#include "PelmWindows/PwMessageBox.h"

#include <utility>

namespace {

Yes_No_Question::Answer &Answerer() {
  static Yes_No_Question::Answer answer;
  return answer;
}

}  // namespace

bool Yes_No_Question::Ask(const std::wstring &text) {
  // An empty function tests as false, which leads to the box.
  if (const Answer &answer = Answerer()) {
    return answer(text);
  }
  return PwMessageBox(L"", text, PW_MESSAGE_BOX_YES_NO, true) == PW_ANSWER_YES;
}

void Yes_No_Question::Tell(const std::wstring &text) {
  if (const Answer &answer = Answerer()) {
    answer(text);
    return;
  }
  PwMessageBox(L"", text, PW_MESSAGE_BOX_OK, true);
}

Yes_No_Question::Answer Yes_No_Question::Answer_With(Answer answer) {
  return std::exchange(Answerer(), std::move(answer));
}
