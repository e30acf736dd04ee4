#pragma once

#include "PelmWindows/CPwWidget.h"

#include <cstdint>
#include <deque>
#include <string>

// The chat of a lobby: lines of a coloured sender name and a white text,
// newest at the bottom. A text too long for its line is wrapped onto
// lines of its own, each with the sender's name; what no longer fits above
// is forgotten.
class CLobbyMsgList : public CPwWidget {
 public:
  // The text's margin from the left edge, and the line's from the bottom,
  // in pixels.
  static constexpr float LEFT_MARGIN = 5.0f;
  static constexpr float BOTTOM_MARGIN = 2.0f;
  static constexpr uint32_t TEXT_COLOUR = 0xFFFFFFFF;

  struct Message {
    // The sender's player colour; -1: none (white).
    int32_t colour = -1;
    std::wstring text;
    // The sender's name and ": ".
    std::wstring prefix;
  };

  CLobbyMsgList() = default;

  void OnDestroy() override;
  void Draw(Draw_context &context) override;

  void AddMessage(const std::wstring &sender, const std::wstring &text, int32_t colour);
  void Clear();

  // Newest first.
  const std::deque<Message> &Get_Messages() const { return messages; }
  bool Needs_Rewrap() const { return rewrap; }

 protected:
  ~CLobbyMsgList() override = default;

 private:
  // Splits every message that does not fit beside its prefix.
  void Wrap(Draw_context &context, float width);
  // True when the message at the index was split.
  bool Split(Draw_context &context, size_t index, float width);
  void Draw_Background(Draw_context &context, float left, float top, float right, float bottom);

  std::deque<Message> messages;
  bool rewrap = false;
};
