/*
 * Runs a text window whose pages of wrapped, aligned text may each have a sound, and whose buttons
 * turn pages, close it or report to the server. Buttons and pages are added first; the first Draw
 * then wraps all pages and sizes the window, because measuring text needs a drawing context.
 * Clicks go through OnButtonClick, and Turn_To switches the page together with its sound and
 * buttons. The page, sound and voice lists run in parallel, as do the buttons and their records,
 * so an index into one must fit the others.
 */
#include "interface/CGameTextWindow.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwClientWindow.h"
#include "PelmWindows/CPwCommandHandler.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CQuellvaneSkin.h"
#include "clientserver/Client.h"
#include "clientserver/Client_Side_Object.h"
#include "clientserver/Network_Packet.h"
#include "core/CStringTable.h"
#include "core/Diagnostic_Trace.h"
#include "core/Text_Encoding.h"
#include "sound/Sound_Manager.h"
#include "sound/Sound_Source_Link.h"
#include "v/Structures/Draw_context.h"

#include <algorithm>

namespace {

// When the line has grown wider than the area, the part before its last
// space becomes a line of its own. A line without a space stays whole,
// after an empty line.
void Wrap_Line(std::wstring &line, const int32_t maximumWidth, const int32_t alignment,
               const CGameTextWindow::Measure &measure, std::vector<CGameTextWindow::Line> &lines) {
  // Callers test at each space and at the end of the text, so normally only the newest word sticks
  // out. If "aaa bbb" is too wide, "aaa" is stored and "bbb" stays in the line to be continued.
  if (measure(line) <= maximumWidth) {
    return;
  }
  const size_t space = line.rfind(L' ');
  if (space == std::wstring::npos) {
    lines.push_back({L"", alignment});
    return;
  }
  lines.push_back({line.substr(0, space), alignment});
  line.erase(0, space + 1);
}

// An empty line adds nothing, so two line breaks in a row act as one and leave no blank row.
void End_Line(std::wstring &line, const int32_t alignment, std::vector<CGameTextWindow::Line> &lines) {
  if (!line.empty()) {
    lines.push_back({line, alignment});
    line.clear();
  }
}

CPwSkin *Text_Window_Game_Skin() { return CPwSkinManager::Instance().Register<CQuellvaneSkin>(); }

}  // namespace

// A blueprint width of 0 selects the default text width. The command is made here because
// Add_Button hands its raw pointer to every button.
CGameTextWindow::CGameTextWindow(const CGameTextWindowBlueprint &blueprint)
    : blueprint(blueprint),
      command(std::make_unique<TPwCommand<CGameTextWindow>>(this, &CGameTextWindow::OnButtonClick, this)),
      textWidth(blueprint.Pixel_Width() != 0 ? blueprint.Pixel_Width() : DEFAULT_TEXT_WIDTH),
      criticalDecision(blueprint.Is_Critical_Decision_Window()) {
  SetTitleBar(false);
  ShowCloseButton(false);
}

CGameTextWindow::~CGameTextWindow() = default;

void CGameTextWindow::OnCreate() {
  CPwWindow::OnCreate();
  SetFont(FONT, false);
  SetNoFocus(true);
  SetName("Game text window");
  SetSkin(Text_Window_Game_Skin(), false);
}

void CGameTextWindow::Add_Button(const CGameTextWindowBlueprint::Button &record) {
  auto *const button = new CPwButton;
  button->SetSkin(Text_Window_Game_Skin(), false);
  button->SetName("Game Text Window Button");
  button->SetText(Global_String_Table().LookupString(record.buttonText));
  button->SetFont(FONT, false);
  button->SetLeft(record.bottomLeftX, EDGE_FROM_NEAR);
  button->SetRight(record.bottomLeftX + record.pixelWidth, EDGE_FROM_NEAR);
  // Vertical edges count from the window's bottom: a bottomLeftY of 10 and a height of 20 put the
  // lower edge 10 and the upper edge 30 above it. The buttons thus keep their place when
  // Size_Window changes the height.
  button->SetBottom(record.bottomLeftY, EDGE_FROM_FAR);
  button->SetTop(record.bottomLeftY + record.pixelHeight, EDGE_FROM_FAR);
  button->SetNoFocus(true);
  button->AddCommand(PW_EVENT_CLICK, command.get());
  button->Show(true);
  AddChild(button);
  buttons.push_back(button);
  // Keeps the record's address, not a copy, and Send_Reply's index is looked up by that same
  // address. The record must therefore stay in place as long as the button is in use.
  buttonRecords.push_back(&record);
  // Holds the highest upper edge of all buttons: tops at 30 and 45 give 45. Size_Window reserves
  // this much below the text, so buttons should be added before the first Draw.
  buttonExtent = std::max(buttonExtent, record.bottomLeftY + record.pixelHeight);
  Show_Page_Buttons();
}

void CGameTextWindow::Add_Page(const std::string &textKey, const std::wstring &text, const std::string &soundFile) {
  pages.push_back({textKey, text, soundFile, {}});
  Sound_Manager *const sounds = Sound_Manager::Instance();
  // A page without sound still gets a null entry, which keeps the sound index equal to the page
  // index.
  pageSounds.push_back(sounds != nullptr && !soundFile.empty() ? sounds->Get_Sound_Handle(soundFile) : nullptr);
  pageVoices.push_back(std::make_unique<Sound_Source_Link>());
  // A further page can make a hidden Next or Last button useful again.
  Show_Page_Buttons();
}

// Collects characters into one line and passes it on at a space, at a \n escape or at the end. The
// alignment lasts until the next alignment escape: "\cTitle\nBody" gives two centred lines.
std::vector<CGameTextWindow::Line> CGameTextWindow::Layout_Page(const std::wstring &text, const int32_t maximumWidth,
                                                                const Measure &measure) {
  std::vector<Line> lines;
  std::wstring line;
  int32_t alignment = LEFT;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t character = text[i];
    if (character == L' ') {
      // Measured before the space is added, so the word just finished is the one that may move to
      // the next line.
      Wrap_Line(line, maximumWidth, alignment, measure, lines);
      line.push_back(L' ');
      continue;
    }
    if (character != L'\\') {
      line.push_back(character);
      continue;
    }
    // The character after the backslash is taken in every case; a
    // backslash that ends the text is dropped.
    if (++i == text.size()) {
      break;
    }
    switch (text[i]) {
      case L'\\':
        line.push_back(L'\\');
        break;
      case L'c':
        // Alignment is stored with a line when it ends, so an escape in the middle of a line moves
        // the whole line, including the text already collected.
        alignment = CENTRE;
        break;
      case L'l':
        alignment = LEFT;
        break;
      case L'r':
        alignment = RIGHT;
        break;
      case L'n':
        End_Line(line, alignment, lines);
        break;
      default:
        // An unknown escape is traced and dropped, both backslash and letter, and the layout goes
        // on.
        Diagnostic_Trace("Invalid escape character in string '%.20s...'\n\n", Wide_To_Utf8(text).c_str());
        break;
    }
  }
  // No space follows the last word, so its width has not been tested yet.
  Wrap_Line(line, maximumWidth, alignment, measure, lines);
  End_Line(line, alignment, lines);
  return lines;
}

void CGameTextWindow::Layout_Text(const int32_t maximumWidth, const Measure &measure) {
  for (Page &page : pages) {
    page.lines = Layout_Page(page.text, maximumWidth, measure);
  }
  laidOut = true;
}

// The bottom edge stays at a fixed fraction of the screen and the window grows upwards from it.
// Horizontally it is centred: a width of 600 on a 1000 pixel screen starts at 200.
void CGameTextWindow::Size_Window(const int32_t measuredLineHeight, const int32_t screenWidth,
                                  const int32_t screenHeight) {
  lineHeight = measuredLineHeight;
  size_t rows = 0;
  for (const Page &page : pages) {
    // The longest page sets the height, so pages of 3 and 7 lines give 7 rows and the window does
    // not change size when a page is turned.
    rows = std::max(rows, page.lines.size());
  }
  const int32_t height =
      lineHeight * static_cast<int32_t>(rows) + 2 * MARGIN + buttonExtent + BOTTOM_ALLOWANCE;
  const int32_t bottom = static_cast<int32_t>(static_cast<float>(screenHeight) * BOTTOM_FRACTION);
  const int32_t width = 2 * MARGIN + textWidth;
  const int32_t left = (screenWidth - width) / 2;
  SetLeft(left, EDGE_FROM_NEAR);
  SetRight(left + width, EDGE_FROM_NEAR);
  SetTop(bottom - height, EDGE_FROM_NEAR);
  SetBottom(bottom, EDGE_FROM_NEAR);
  // The buttons hang from the edges just set, so they are placed again.
  Layout();
}

void CGameTextWindow::Draw(Draw_context &context) {
  CPwApplication &application = CPwApplication::Instance();
  const int32_t screenWidth = application.GetScreenWidth();
  context.Set_Font(application.LoadFont(TEXT_FONT));
  context.Set_Text_Colour(Colour(0xFFFFFFFFu));
  // The first drawing only sets the flag; the current page's sound starts with the second.
  if (!drawnOnce) {
    drawnOnce = true;
  } else if (!soundStarted && !pages.empty()) {
    soundStarted = true;
    Play_Page_Sound(currentPage, true);
  }
  if (!laidOut) {
    const Measure measure = [&context, screenWidth](const std::wstring &line) {
      float width = 0.0f;
      float height = 0.0f;
      context.Measure_Plain_Text(width, height, line);
      // Measured widths are fractions of the screen, while the layout works in pixels: 0.25 on a
      // 1024 pixel screen is 256.
      return static_cast<int32_t>(width * static_cast<float>(screenWidth));
    };
    Layout_Text(textWidth - 2 * MARGIN - FRAME_ALLOWANCE, measure);
    int32_t measured = 0;
    for (const Page &page : pages) {
      // Pages that begin with an empty line give no usable height and are skipped; of the others,
      // the last one sets the line height.
      if (!page.lines.empty() && !page.lines.front().text.empty()) {
        float width = 0.0f;
        float height = 0.0f;
        context.Measure_Plain_Text(width, height, page.lines.front().text);
        measured = static_cast<int32_t>(height * static_cast<float>(application.GetScreenHeight()));
      }
    }
    Size_Window(measured, screenWidth, application.GetScreenHeight());
  }
  if (pages.empty()) {
    return;
  }
  auto *const skin = dynamic_cast<CQuellvaneSkin *>(GetDrawingSkin());
  // A critical decision window paints its own fill and border in place of the base drawing. Either
  // way the text comes last, so that it lies on top.
  if (criticalDecision) {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    GetScreenRect(left, top, right, bottom);
    const Colour fill(CRITICAL_DECISION_ARGB);
    context.Fill_Rect(left, top, right, bottom, fill, fill, fill, fill);
    if (skin != nullptr) {
      skin->DrawBorder(context, left, top, right, bottom);
    }
  } else {
    CPwWindow::Draw(context);
  }
  Draw_Lines(context);
}

void CGameTextWindow::Draw_Lines(Draw_context &context) {
  const float screenWidth = static_cast<float>(CPwApplication::Instance().GetScreenWidth());
  float left = 0.0f;
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  GetScreenRect(left, top, right, bottom);
  const std::vector<Line> &lines = pages[currentPage].lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int32_t y = static_cast<int32_t>(top) + MARGIN + static_cast<int32_t>(i) * lineHeight;
    int32_t x = static_cast<int32_t>(left) + MARGIN;
    // Only a line not starting at the margin needs its width.
    if (lines[i].alignment == CENTRE || lines[i].alignment == RIGHT) {
      float width = 0.0f;
      float height = 0.0f;
      context.Measure_Plain_Text(width, height, lines[i].text);
      const int32_t pixels = static_cast<int32_t>(width * screenWidth);
      x = lines[i].alignment == CENTRE ? static_cast<int32_t>(left + (right - left) / 2.0f) - pixels / 2
                                       : static_cast<int32_t>(right) - pixels - MARGIN;
    }
    context.Print_Plain_Text(x, y, lines[i].text);
  }
}

int32_t CGameTextWindow::OnButtonClick(CPwWidget *const sender) {
  const auto found = std::find(buttons.begin(), buttons.end(), sender);
  if (found == buttons.end()) {
    return 1;
  }
  const CGameTextWindowBlueprint::Button &record = *buttonRecords[static_cast<size_t>(found - buttons.begin())];
  // The reply goes out before the window action, because closing destroys the window. A button
  // with an empty click sequence tells the server nothing.
  if (!record.clickSequence.Empty()) {
    Send_Reply(blueprint.Index_Of_Button(&record));
  }
  // The page count is unsigned, so without this test an empty window would get a huge last index
  // instead of 0.
  const size_t last = pages.empty() ? 0 : pages.size() - 1;
  switch (record.windowAction) {
    case CGameTextWindowBlueprint::MOVE_NEXT_PAGE:
      if (currentPage < last) {
        Turn_To(currentPage + 1);
      }
      break;
    case CGameTextWindowBlueprint::MOVE_PREVIOUS_PAGE:
      if (currentPage > 0) {
        Turn_To(currentPage - 1);
      }
      break;
    case CGameTextWindowBlueprint::MOVE_LAST_PAGE:
      if (!pages.empty() && currentPage != last) {
        Turn_To(last);
      }
      break;
    case CGameTextWindowBlueprint::MOVE_FIRST_PAGE:
      if (currentPage != 0) {
        Turn_To(0);
      }
      break;
    case CGameTextWindowBlueprint::CLOSE_WINDOW:
      if (!pages.empty()) {
        Play_Page_Sound(0, false);
      }
      Destroy();
      break;
    default:
      break;
  }
  return 1;
}

void CGameTextWindow::Turn_To(const size_t page) {
  // The old page's sound must be stopped before currentPage changes, since the index chooses the
  // voice.
  Play_Page_Sound(currentPage, false);
  currentPage = page;
  Play_Page_Sound(currentPage, true);
  Show_Page_Buttons();
}

bool CGameTextWindow::Turns_Page(const int32_t windowAction) const {
  switch (windowAction) {
    case CGameTextWindowBlueprint::MOVE_NEXT_PAGE:
    case CGameTextWindowBlueprint::MOVE_LAST_PAGE:
      // Adding 1 on the left avoids subtracting from an unsigned size that may be 0. On the last
      // of three pages, 2 + 1 < 3 fails and the button has no page to turn to.
      return currentPage + 1 < pages.size();
    case CGameTextWindowBlueprint::MOVE_PREVIOUS_PAGE:
    case CGameTextWindowBlueprint::MOVE_FIRST_PAGE:
      return currentPage > 0;
    default:
      // Actions that do not turn pages count as useful, so their buttons are never hidden.
      return true;
  }
}

// A page button that would neither turn the page nor tell the server
// anything is hidden, so that Next is gone on the last page. A window
// without a close button keeps all its buttons: one of them has to end it.
void CGameTextWindow::Show_Page_Buttons() {
  const bool closable =
      std::any_of(buttonRecords.begin(), buttonRecords.end(), [](const CGameTextWindowBlueprint::Button *record) {
        return record->windowAction == CGameTextWindowBlueprint::CLOSE_WINDOW;
      });
  for (size_t i = 0; i < buttons.size(); ++i) {
    const CGameTextWindowBlueprint::Button &record = *buttonRecords[i];
    const bool shown = !closable || !record.clickSequence.Empty() || Turns_Page(record.windowAction);
    if (buttons[i]->IsVisible() != shown) {
      buttons[i]->Show(shown);
    }
  }
}

// Ends the window as if by a button where possible, so that the reply belonging to that button is
// still sent. A single button is clicked whatever its action; among several, the first closing one
// is used; failing that, the window is destroyed without a reply.
void CGameTextWindow::Dismiss() {
  if (buttons.size() == 1) {
    // Read before the click, because a closing click destroys the window and OnDestroy empties the
    // record list.
    const bool closes = buttonRecords.front()->windowAction == CGameTextWindowBlueprint::CLOSE_WINDOW;
    OnButtonClick(buttons.front());
    if (!closes) {
      Destroy();
    }
    return;
  }
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (buttonRecords[i]->windowAction == CGameTextWindowBlueprint::CLOSE_WINDOW) {
      OnButtonClick(buttons[i]);
      return;
    }
  }
  Destroy();
}

// Finds the page by its text key, and the first match wins. It starts no sound itself, and an
// unknown key leaves the current page as it was.
bool CGameTextWindow::Restore_Page(const std::string &textKey) {
  for (size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].textKey == textKey) {
      currentPage = i;
      Show_Page_Buttons();
      return true;
    }
  }
  return false;
}

void CGameTextWindow::OnMouseMove(const int32_t x, const int32_t y, const uint32_t keyFlags) {
  // No drag: the move is seen without the left button.
  CPwWindow::OnMouseMove(x, y, keyFlags & ~KEY_FLAG_LEFT);
}

void CGameTextWindow::OnDestroy() {
  for (size_t page = 0; page < pages.size(); ++page) {
    Play_Page_Sound(page, false);
    // A request not yet heard must not point back at the window.
    pageVoices[page]->Release();
    if (Sound_Manager *const sounds = Sound_Manager::Instance(); sounds != nullptr && pageSounds[page] != nullptr) {
      sounds->Release_Sound_Handle(*pageSounds[page]);
      pageSounds[page] = nullptr;
    }
  }
  // The callback runs while the pages, buttons and current page are still in place, so the
  // receiver can read them.
  if (onDestroy) {
    onDestroy(*this);
  }
  // The buttons are the window's own widgets.
  const std::vector<CPwButton *> made = std::move(buttons);
  buttons.clear();
  buttonRecords.clear();
  for (CPwButton *const button : made) {
    button->Destroy();
  }
  CPwWindow::OnDestroy();
}

void CGameTextWindow::Send_Reply(const int32_t buttonIndex) {
  Client *const client = Client::Instance();
  Client_Side_Object *const player = client != nullptr ? client->Local_Player() : nullptr;
  if (player == nullptr) {
    return;
  }
  // Nine bytes hold the whole message: one for the type, four for the blueprint id and four for
  // the button index.
  Network_Packet packet(9);
  const uint8_t type = MESSAGE_BUTTON_PRESSED;
  packet.Write_Bytes(&type, 1);
  packet.Write_Int32(blueprint.Get_Id());
  packet.Write_Int32(buttonIndex);
  client->Queue_Message(player->Network_Id(), packet);
}

void CGameTextWindow::Play_Page_Sound(const size_t page, const bool on) {
  Sound_Manager *const sounds = Sound_Manager::Instance();
  // Without a sound manager, a valid page index or a handle the call does nothing, so callers need
  // not check whether a page has sound.
  if (sounds == nullptr || page >= pageSounds.size() || pageSounds[page] == nullptr) {
    return;
  }
  // Each page speaks through its own interface voice, which a page turn
  // stops; the voices of other windows and alerts play on beside it.
  Sound_Source_Link &voice = *pageVoices[page];
  if (on) {
    // The voice has to carry its sound before it is registered for playing.
    voice.selected = pageSounds[page];
    sounds->Register_Interface_Source(voice);
  } else {
    sounds->Stop_Source_Voice(voice);
  }
}
