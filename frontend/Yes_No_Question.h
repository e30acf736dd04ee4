#pragma once

#include <functional>
#include <string>

// The game's message box asking a yes-or-no question with an empty title,
// the game going on meanwhile. A test answers in its place.
class Yes_No_Question {
 public:
  using Answer = std::function<bool(const std::wstring &text)>;

  // True for Yes.
  static bool Ask(const std::wstring &text);
  // The same box with OK alone, telling the player why nothing happened;
  // a test's answerer sees its text as it sees a question's.
  static void Tell(const std::wstring &text);
  // Every question until the next call is answered by the function; an
  // empty one gives the box back. Returns the previous answerer.
  static Answer Answer_With(Answer answer);
};
