/*
 * Keeps a chat with the newest line at index 0 and draws it upwards from the bottom of the widget.
 * AddMessage only stores the line and sets rewrap, because measuring text needs a drawing context;
 * the next Draw then has Wrap split the texts that are too long. Draw also erases the lines that
 * found no room, so old messages do not pile up while the widget is being drawn.
 */
#include "frontend/CLobbyMsgList.h"

#include "frontend/Player_Colour_ARGB.h"
#include "core/Printable_Text.h"
#include "frontend/Retail_window.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "v/Rasteriser/DirectX_8/Colour.h"
#include "v/Structures/Draw_context.h"

#include <cstdio>

namespace {

// A text's extent in pixels with the context's font.
void Measure(Draw_context &context, const std::wstring &text, float &width, float &height) {
  const CPwApplication &application = CPwApplication::Instance();
  context.Measure_Plain_Text(width, height, text);
  // The measured extent is a fraction of the screen: 0.1 on a screen 800 pixels wide becomes 80
  // pixels.
  width *= static_cast<float>(application.GetScreenWidth());
  height *= static_cast<float>(application.GetScreenHeight());
}

bool Is_Blank(const wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

void CLobbyMsgList::OnDestroy() {
  Clear();
  CPwWidget::OnDestroy();
}

void CLobbyMsgList::AddMessage(const std::wstring &sender, const std::wstring &text, const int32_t colour) {
  messages.push_front({colour, text, sender + L": "});
  rewrap = true;
  std::printf("lobby chat \"%s\" \"%s\"\n", Printable_Utf8(sender).c_str(), Printable_Utf8(text).c_str());
  std::fflush(stdout);
}

void CLobbyMsgList::Clear() { messages.clear(); }

void CLobbyMsgList::Draw(Draw_context &context) {
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  // The font has to be set before Wrap, which measures with the context's current one.
  context.Set_Font(GetDrawingFont());
  if (rewrap) {
    Wrap(context, right - left);
  }
  Draw_Background(context, left, top, right, bottom);

  const float x = left + LEFT_MARGIN;
  float y = bottom - BOTTOM_MARGIN;
  size_t shown = 0;
  for (; shown < messages.size(); ++shown) {
    const Message &message = messages[shown];
    float prefixWidth = 0.0f;
    float lineHeight = 0.0f;
    Measure(context, message.prefix, prefixWidth, lineHeight);
    y -= lineHeight;
    if (y - BOTTOM_MARGIN < top) {
      break;
    }
    context.Set_Text_Colour(Colour(message.colour == -1 ? TEXT_COLOUR : Player_Name_ARGB(message.colour)));
    context.Print_Plain_Text(static_cast<int32_t>(x), static_cast<int32_t>(y), message.prefix);
    context.Set_Text_Colour(Colour(TEXT_COLOUR));
    context.Print_Plain_Text(static_cast<int32_t>(x + prefixWidth), static_cast<int32_t>(y), message.text);
  }
  // What did not fit is never shown again.
  messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(shown), messages.end());
}

void CLobbyMsgList::Wrap(Draw_context &context, const float width) {
  size_t index = 0;
  while (index < messages.size()) {
    // A split puts the rest in front: the walk starts again at the newest.
    index = Split(context, index, width) ? 0 : index + 1;
  }
  rewrap = false;
}

bool CLobbyMsgList::Split(Draw_context &context, const size_t index, const float width) {
  Message &message = messages[index];
  float prefixWidth = 0.0f;
  float prefixHeight = 0.0f;
  Measure(context, message.prefix, prefixWidth, prefixHeight);
  // The text shares its line with the prefix and the left margin: a width of 300 and a prefix of
  // 60 leave 235.
  const float room = width - prefixWidth - LEFT_MARGIN;
  std::wstring kept = message.text;
  // False means that the whole text fits, so the message stays as it is.
  if (!FitTextToWidth(kept, room, context)) {
    return false;
  }
  // At least one character stays on each line, so that a line too narrow
  // for any text still ends the wrapping.
  if (kept.empty()) {
    kept = message.text.substr(0, 1);
  }
  size_t restStart = kept.size();
  // Blanks at the break belong to neither line: "hello   world" cut after "hello" continues with
  // "world". If only blanks are left over, no new line is made.
  while (restStart < message.text.size() && Is_Blank(message.text[restStart])) {
    ++restStart;
  }
  std::wstring rest = message.text.substr(restStart);
  while (kept.size() > 1 && Is_Blank(kept.back())) {
    kept.pop_back();
  }
  message.text = std::move(kept);
  if (rest.empty()) {
    return false;
  }
  // The rest is built before the insertion, because inserting into the deque invalidates the
  // reference message. It goes in at the same index and so counts as newer than the part kept,
  // which puts it on the line below.
  Message continued{message.colour, std::move(rest), message.prefix};
  messages.insert(messages.begin() + static_cast<std::ptrdiff_t>(index), std::move(continued));
  return true;
}

void CLobbyMsgList::Draw_Background(Draw_context &context, const float left, const float top, const float right,
                                    const float bottom) {
  // With any other kind of skin the chat is drawn without a background.
  auto *const skin = dynamic_cast<CQuellvaneSkin *>(Retail_window::Get_Game_Skin());
  if (skin == nullptr) {
    return;
  }
  // The game's list look: the panel colour in the joined border.
  skin->FillRectB(context, left, top, right, bottom);
  skin->DrawBorder2(context, left, top, right, bottom);
}
