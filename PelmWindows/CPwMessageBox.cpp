/*
 * Implements a modal box that shows a text and turns a click or a key into an answer. The
 * constructor makes the buttons and the commands that lead their clicks to OnButton1 and
 * OnButton2; OnCreate makes the buttons children and OnDestroy releases them. SetText only marks
 * the text as changed: the next Draw wraps it and resizes the box, since measuring needs a draw
 * context. SetType reads the captions, so SetCaptions has to come before it. The handlers end the
 * modal loop through Close and leave the answer in result.
 */
#include "PelmWindows/CPwMessageBox.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwClientWindow.h"
#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwSkin.h"
#include "PelmWindows/Virtual_Key_Codes.h"
#include "v/Font_System/Font_reference.h"
#include "v/Structures/Draw_context.h"

#include <algorithm>

namespace {

// The text keeps this many pixels clear of the box's sides in all.
constexpr int32_t TEXT_SIDE_MARGIN = 40;
// A box grown for its text keeps this many pixels clear of the screen's
// edges on each side.
constexpr float SCREEN_EDGE_MARGIN = 10.0f;

// Runs when a word has just ended. If that word made the line too wide, everything before the last
// space moves to lines and the word stays in line to start the next one. Where seven characters
// fit, "one two three" pushes "one two" and keeps "three".
void Wrap_Step(std::wstring &line, const int32_t maximumWidth, const CPwMessageBox::Measure &measure,
               std::vector<std::wstring> &lines) {
  if (measure(line) <= static_cast<float>(maximumWidth)) {
    return;
  }
  const size_t space = line.rfind(L' ');
  if (space == std::wstring::npos) {
    // A word wider than the box is not broken.
    lines.emplace_back();
    // The word stays in line behind the empty line just added; once another word follows, the next
    // step finds the space between them and splits there.
    return;
  }
  lines.push_back(line.substr(0, space));
  line.erase(0, space + 1);
}

}  // namespace

CPwMessageBox::CPwMessageBox()
    : button1(new CPwButton),
      button2(new CPwButton),
      command1(new TPwCommand<CPwMessageBox>(this, &CPwMessageBox::OnButton1, this)),
      command2(new TPwCommand<CPwMessageBox>(this, &CPwMessageBox::OnButton2, this)) {
  button1->AddCommand(PW_EVENT_CLICK, command1);
  button2->AddCommand(PW_EVENT_CLICK, command2);
}

// Frees neither the buttons nor the commands: OnDestroy does that.
CPwMessageBox::~CPwMessageBox() = default;

bool CPwMessageBox::IsKindOf(const uint32_t idLow, const uint32_t idHigh) const {
  return (idLow == ID_LOW && idHigh == ID_HIGH) || CPwWindow::IsKindOf(idLow, idHigh);
}

void CPwMessageBox::SetFont(const std::string &newFontName, const bool recursive) {
  // Kept because the buttons become children only in OnCreate, which hands them a font that was
  // set earlier.
  fontName = newFontName;
  CPwWidget::SetFont(newFontName, recursive);
}

void CPwMessageBox::OnCreate() {
  CPwWindow::OnCreate();
  button1->SetName("MsgBox Button1");
  button2->SetName("MsgBox Button2");
  button1->SetSkin(GetSkin(), true);
  button2->SetSkin(GetSkin(), true);
  AddChild(button1);
  AddChild(button2);
  if (!fontName.empty()) {
    button1->SetFont(fontName, true);
    button2->SetFont(fontName, true);
    CPwWidget::SetFont(fontName, true);
  }
  // Edges are offsets from the centre, so the box stays centred at any size: 400 by 190 gives -200
  // to 200 and -95 to 95.
  SetLeft(static_cast<int32_t>(-(boxWidth * 0.5f)), EDGE_FROM_CENTRE);
  SetTop(static_cast<int32_t>(-(boxHeight * 0.5f)), EDGE_FROM_CENTRE);
  SetRight(static_cast<int32_t>(boxWidth * 0.5f), EDGE_FROM_CENTRE);
  SetBottom(static_cast<int32_t>(boxHeight * 0.5f), EDGE_FROM_CENTRE);
}

void CPwMessageBox::OnDestroy() {
  button1->Destroy();
  button2->Destroy();
  // The buttons were given these commands, so the commands are deleted only after the buttons'
  // Destroy calls.
  delete command1;
  delete command2;
  CPwWindow::OnDestroy();
}

void CPwMessageBox::Layout() {
  CPwWidget::Layout();
  // Both are distances up from the bottom edge: a margin of 25 and a height of 35 put the button
  // between 60 and 25 pixels above it.
  const int32_t top = static_cast<int32_t>(buttonMargin + buttonHeight);
  const int32_t bottom = static_cast<int32_t>(buttonMargin);
  if (type == PW_MESSAGE_BOX_OK) {
    button1->SetLeft(static_cast<int32_t>(-(buttonWidth * 0.5f)), EDGE_FROM_CENTRE);
    button1->SetRight(static_cast<int32_t>(buttonWidth * 0.5f), EDGE_FROM_CENTRE);
    button1->SetTop(top, EDGE_FROM_FAR);
    button1->SetBottom(bottom, EDGE_FROM_FAR);
  } else if (type == PW_MESSAGE_BOX_OK_CANCEL || type == PW_MESSAGE_BOX_YES_NO) {
    // The margin is split around the centre. With 25 and a width of 150, the casts drop the halves
    // and the buttons span -162 to -12 and 12 to 162.
    const float halfMargin = buttonMargin * 0.5f;
    button1->SetLeft(static_cast<int32_t>(-halfMargin - buttonWidth), EDGE_FROM_CENTRE);
    button1->SetRight(static_cast<int32_t>(-halfMargin), EDGE_FROM_CENTRE);
    button2->SetLeft(static_cast<int32_t>(halfMargin), EDGE_FROM_CENTRE);
    button2->SetRight(static_cast<int32_t>(halfMargin + buttonWidth), EDGE_FROM_CENTRE);
    for (CPwButton *const button : {button1, button2}) {
      button->SetTop(top, EDGE_FROM_FAR);
      button->SetBottom(bottom, EDGE_FROM_FAR);
    }
  } else {
    // Any other type, such as the initial 0, leaves the button edges as they are.
    return;
  }
  CPwWidget::Layout();
}

void CPwMessageBox::OnShow() {
  CPwWindow::OnShow();
  // Reset here so that the answer from an earlier showing does not carry over.
  result = PW_ANSWER_NO;
}

int32_t CPwMessageBox::Close(CPwWidget *) {
  CPwApplication::Instance().EndModal();
  return 1;
}

void CPwMessageBox::OnKeyDown(const uint32_t virtualKey, const uint32_t repeat) {
  if (virtualKey == VK_RETURN) {
    OnButton1(this);
  } else if (virtualKey == VK_ESCAPE) {
    // OnButton2 would store the cancel answer for this type too, so Esc goes to the only visible
    // button.
    if (type == PW_MESSAGE_BOX_OK) {
      OnButton1(this);
    } else {
      OnButton2(this);
    }
  } else {
    CPwWindow::OnKeyDown(virtualKey, repeat);
  }
}

int32_t CPwMessageBox::OnButton1(CPwWidget *) {
  // The answer is stored after Close, so result is valid only once the handler has returned. An
  // unknown type stores nothing and keeps the value from OnShow.
  Close(this);
  if (type == PW_MESSAGE_BOX_OK || type == PW_MESSAGE_BOX_OK_CANCEL) {
    result = PW_ANSWER_OK;
  } else if (type == PW_MESSAGE_BOX_YES_NO) {
    result = PW_ANSWER_YES;
  }
  return 0;
}

int32_t CPwMessageBox::OnButton2(CPwWidget *) {
  Close(this);
  if (type == PW_MESSAGE_BOX_OK || type == PW_MESSAGE_BOX_OK_CANCEL) {
    result = PW_ANSWER_CANCEL;
  } else if (type == PW_MESSAGE_BOX_YES_NO) {
    result = PW_ANSWER_NO;
  }
  return 0;
}

void CPwMessageBox::SetText(const std::wstring &newText) {
  text = newText;
  textChanged = true;
}

void CPwMessageBox::SetCaptions(const std::wstring &ok, const std::wstring &cancel, const std::wstring &yes,
                                const std::wstring &no) {
  okCaption = ok;
  cancelCaption = cancel;
  yesCaption = yes;
  noCaption = no;
}

void CPwMessageBox::SetType(const int32_t newType) {
  type = newType;
  if (type == PW_MESSAGE_BOX_OK || type == PW_MESSAGE_BOX_OK_CANCEL || type == PW_MESSAGE_BOX_YES_NO) {
    button1->SetText(type == PW_MESSAGE_BOX_YES_NO ? yesCaption : okCaption);
    button2->SetText(type == PW_MESSAGE_BOX_YES_NO ? noCaption : cancelCaption);
    button1->Show(true);
    button2->Show(type != PW_MESSAGE_BOX_OK);
  }
  Layout();
}

// Only spaces break lines; a newline character is treated as part of a word.
std::vector<std::wstring> CPwMessageBox::Wrap_Text(const std::wstring &text, const int32_t maximumWidth,
                                                   const Measure &measure) {
  std::vector<std::wstring> lines;
  std::wstring line;
  for (const wchar_t character : text) {
    if (character == L' ') {
      // Called before the space is added, so the line is measured without it.
      Wrap_Step(line, maximumWidth, measure, lines);
    }
    line.push_back(character);
  }
  // The last word has no space after it to trigger its step.
  Wrap_Step(line, maximumWidth, measure, lines);
  if (!line.empty()) {
    lines.push_back(line);
  }
  return lines;
}

// The box keeps its own size while the text fits; a longer text widens it
// up to the screen's width, then makes it taller, so that no line runs
// past its sides or under its buttons.
void CPwMessageBox::Fit_To_Text(Draw_context &context) {
  const float w = static_cast<float>(CPwApplication::Instance().GetScreenWidth());
  const float h = static_cast<float>(CPwApplication::Instance().GetScreenHeight());
  context.Set_Font(GetDrawingFont());
  // The context measures in fractions of the screen, hence the scaling to pixels: 0.25 on a screen
  // 1024 wide is 256.
  const Measure measure = [&context, w](const std::wstring &line) {
    float width = 0.0f;
    float height = 0.0f;
    context.Measure_Plain_Text(width, height, line);
    return width * w;
  };
  // Every line counts its spacing, the last included: two lines of 15 pixels take 40.
  const auto Text_Height = [&context, h, this](const std::vector<std::wstring> &shown) {
    float total = 0.0f;
    for (const std::wstring &line : shown) {
      float width = 0.0f;
      float height = 0.0f;
      context.Measure_Plain_Text(width, height, line);
      total += height * h + lineSpacing;
    }
    return total;
  };
  // At the default size this is 190 - 30 - 10 - 35 - 25 = 90 pixels, and the lines below are
  // wrapped at 400 - 40 = 360.
  const float textRoom = boxHeight - textTop - textBottomMargin - buttonHeight - buttonMargin;
  lines = Wrap_Text(text, static_cast<int32_t>(boxWidth) - TEXT_SIDE_MARGIN, measure);
  float widest = 0.0f;
  for (const std::wstring &line : lines) {
    widest = std::max(widest, measure(line));
  }
  // Not below the current width, which keeps the bounds of the clamp below in order on a small
  // screen.
  const float screenWidth = std::max(boxWidth, w - 2.0f * SCREEN_EDGE_MARGIN);
  // A line can be wider than the wrapping width only when it is a single word, which wrapping
  // leaves whole.
  if (Text_Height(lines) > textRoom || widest > boxWidth - static_cast<float>(TEXT_SIDE_MARGIN)) {
    // Wrapped again at the greatest width allowed; the box then takes only what the widest line
    // needs. A widest line of 500 pixels gives a box of 540 if the screen has room.
    lines = Wrap_Text(text, static_cast<int32_t>(screenWidth) - TEXT_SIDE_MARGIN, measure);
    widest = 0.0f;
    for (const std::wstring &line : lines) {
      widest = std::max(widest, measure(line));
    }
    boxWidth = std::clamp(widest + static_cast<float>(TEXT_SIDE_MARGIN), boxWidth, screenWidth);
  }
  const float screenHeight = std::max(boxHeight, h - 2.0f * SCREEN_EDGE_MARGIN);
  // The current height is the lower bound, so the box never shrinks, even for a shorter text
  // later. Four lines of 20 pixels take 100 with spacing, giving 30 + 100 + 10 + 35 + 25 = 200.
  boxHeight = std::clamp(textTop + Text_Height(lines) + textBottomMargin + buttonHeight + buttonMargin, boxHeight,
                         screenHeight);
  SetLeft(static_cast<int32_t>(-(boxWidth * 0.5f)), EDGE_FROM_CENTRE);
  SetTop(static_cast<int32_t>(-(boxHeight * 0.5f)), EDGE_FROM_CENTRE);
  SetRight(static_cast<int32_t>(boxWidth * 0.5f), EDGE_FROM_CENTRE);
  SetBottom(static_cast<int32_t>(boxHeight * 0.5f), EDGE_FROM_CENTRE);
  Layout();
}

void CPwMessageBox::Draw(Draw_context &context) {
  // Fitting comes first because the skin draws the box at its new size and Draw_Lines prints the
  // lines it produces.
  if (textChanged) {
    Fit_To_Text(context);
    textChanged = false;
  }
  CPwSkin *const skin = GetDrawingSkin();
  if (skin != nullptr) {
    skin->DrawMessageBox(context, *this);
  }
  if (CPwClientWindow *const client = GetClientWindow()) {
    client->SetSkin(GetSkin(), false);
    if (skin != nullptr) {
      skin->DrawMessageBoxClient(context, *client);
    }
  }
  // Printed last, over what the skin drew, and printed even without a skin.
  Draw_Lines(context);
}

void CPwMessageBox::Draw_Lines(Draw_context &context) {
  const float w = static_cast<float>(CPwApplication::Instance().GetScreenWidth());
  const float h = static_cast<float>(CPwApplication::Instance().GetScreenHeight());
  context.Set_Font(GetDrawingFont());
  const float left = GetScreenLeft();
  int32_t y = static_cast<int32_t>(GetScreenTop() + textTop);
  for (const std::wstring &line : lines) {
    float width = 0.0f;
    float height = 0.0f;
    context.Measure_Plain_Text(width, height, line);
    // Centres each line by itself: in a box 400 wide with its left edge at 312, a line of 100
    // pixels starts at 312 + 200 - 50 = 462.
    const int32_t x = static_cast<int32_t>(left + boxWidth * 0.5f - width * w * 0.5f);
    context.Print_Plain_Text(x, y, line);
    // The same step that Fit_To_Text adds up per line, except that fractions are dropped after
    // each one.
    y = static_cast<int32_t>(static_cast<float>(y) + lineSpacing + height * h);
  }
}
