// Every front-end and in-game window drawn on the recording device at 640
// x 480 and the larger modes, over the demo data's fonts and language: no
// control and no text may lie outside the window it belongs to. Texts are measured with the
// font each widget draws with, and placed as the game skin places them.
// This file has an executable of its own: the language it loads stays
// loaded for the whole process.

#include "frontend/CInGameLoadWnd.h"
#include "frontend/CInGameWnd.h"
#include "frontend/CQvApp.h"
#include "frontend/CQvRegistryObj.h"
#include "frontend/CRetailCreditsWindow.h"
#include "frontend/CRetailMultiplayerClientLobby.h"
#include "frontend/CRetailMultiplayerServerLobby.h"
#include "frontend/CRetailProfileCreation.h"
#include "frontend/CRetailProfileSelection.h"
#include "frontend/CRetailSaveGame.h"
#include "frontend/CRetailSelectCampaign.h"
#include "frontend/Retail_browse_multiplayer_games.h"
#include "frontend/Retail_advanced_graphics_configuration_menu.h"
#include "frontend/Retail_configure_graphics_menu.h"
#include "frontend/Retail_configure_mouse_menu.h"
#include "frontend/Retail_configure_sound_menu.h"
#include "frontend/Retail_dialog.h"
#include "frontend/Retail_fonts.h"
#include "frontend/Retail_front_end.h"
#include "frontend/Retail_load_menu.h"
#include "frontend/Retail_main_menu.h"
#include "frontend/Retail_multiplayer_game_configuraton_menu.h"
#include "frontend/Retail_multiplayer_menu.h"
#include "frontend/Retail_right_justified_label.h"
#include "frontend/Retail_setup_menu.h"
#include "frontend/Retail_single_player_menu.h"
#include "interface/CInGamePanelWnd.h"
#include "interface/CDiplomacyWnd.h"
#include "interface/CDiplomaticReportWnd.h"
#include "interface/CEconomicStatsWnd.h"
#include "interface/CInGameChatWnd.h"
#include "interface/CTributesWnd.h"
#include "interface/Mission_Objectives_Entry.h"
#include "interface/Mission_Objectives_Window.h"

#include "PelmWindows/CPwButton.h"
#include "PelmWindows/CPwClientWindow.h"
#include "PelmWindows/CPwGameRenderer.h"
#include "PelmWindows/CPwLabel.h"
#include "PelmWindows/CPwRadioButton.h"
#include "PelmWindows/CPwScrollBar.h"
#include "PelmWindows/CPwSkinManager.h"
#include "PelmWindows/CPwTabPageContent.h"
#include "PelmWindows/CPwTextBlock.h"
#include "PelmWindows/CPwWindow.h"
#include "clientserver/Client.h"
#include "clientserver/Game_Message_Type.h"
#include "clientserver/Network_Packet.h"
#include "core/CStringTable.h"
#include "core/File_in_memory.h"
#include "core/Text_File_Parser.h"
#include "core/Game_file_manager.h"
#include "gameset/Game_Set.h"
#include "gameset/Game_Set_Keyword_Table.h"
#include "gameset/Mission_Objectives_Blueprint.h"
#include "gameset/Player_Blueprint.h"
#include "gameset/Well_Known_Item_Ids.h"
#include "behaviour/Behaviour_Kinds.h"
#include "platform/Registry.h"
#include "players/Client_Level.h"
#include "players/Client_Player.h"
#include "tests/clientserver/Test_Worlds.h"
#include "tests/Test_Paths.h"
#include "tests/v/Engine_Fixture.h"
#include "v/Rasteriser/DirectX_8/Game_interface.h"
#include "v/Structures/Draw_context.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace window_fit_test {

namespace {

struct Screen_Size {
  int32_t width;
  int32_t height;
};

// The smallest mode the game runs in, and two larger ones.
constexpr Screen_Size SMALLEST = {640, 480};
constexpr Screen_Size MODES[] = {SMALLEST, {800, 600}, {1024, 768}};
// Layout goes through fractions of the parent, and captions are placed on
// whole pixels: a pixel either way is rounding.
constexpr float SLACK = 1.0f;
// The game skin's window border: three lines on each side.
constexpr float BORDER = 3.0f;

struct Box {
  float l;
  float t;
  float r;
  float b;

  bool Inside(const Box &frame) const {
    return l >= frame.l - SLACK && t >= frame.t - SLACK && r <= frame.r + SLACK && b <= frame.b + SLACK;
  }
};

std::ostream &operator<<(std::ostream &os, const Box &box) {
  return os << "(" << box.l << ", " << box.t << ")-(" << box.r << ", " << box.b << ")";
}

// The widget's rectangle in pixels, its corners in order even when an
// edge lies beyond the opposite one.
Box Of(const CPwWidget &widget) {
  Box box{};
  widget.GetScreenRect(box.l, box.t, box.r, box.b);
  return {std::min(box.l, box.r), std::min(box.t, box.b), std::max(box.l, box.r), std::max(box.t, box.b)};
}

std::string Name_Of(const CPwWidget &widget) {
  return widget.GetName().empty() ? std::string("(unnamed)") : widget.GetName();
}

std::string Narrow(const std::wstring &text) {
  std::string out;
  for (const wchar_t c : text) {
    out.push_back(c < 128 ? static_cast<char>(c) : '?');
  }
  return out;
}

// Walks a shown window inside a frame being drawn and names every visible
// control, and every text, that lies outside the window (or the tab page
// holding it), and every label's text that lies under a control beside it.
class Fit_Check {
 public:
  Fit_Check(Draw_context &context, const Screen_Size screen) : context(context), screen(screen) {}

  std::vector<std::string> Of_Window(const CPwWidget &window) {
    const Box outer = Of(window);
    const Box whole{0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    Expect_Inside(outer, whole, Name_Of(window), "window", "the screen");
    // A window as large as the screen is drawn over the game without a
    // frame: the screen's edges are its own.
    const float border = outer.Inside(whole) && whole.Inside(outer) ? 0.0f : BORDER;
    Walk(window, {outer.l + border, outer.t + border, outer.r - border, outer.b - border}, Name_Of(window));
    return faults;
  }

 private:
  void Walk(const CPwWidget &parent, const Box &frame, const std::string &path) {
    for (const CPwWidget *const child : parent.GetChildren()) {
      // Every tab's page, the hidden ones too: the player opens them all.
      const bool page = dynamic_cast<const CPwTabPageContent *>(child) != nullptr;
      if (!child->IsVisible() && !page) {
        continue;
      }
      const std::string name = path + " / " + Name_Of(*child);
      // A label may span its window (a title): its text is what must fit.
      // The client area is the window's own.
      if (dynamic_cast<const CPwLabel *>(child) == nullptr && dynamic_cast<const CPwClientWindow *>(child) == nullptr) {
        Expect_Inside(Of(*child), frame, name, "control", "its frame");
      }
      Text_Of(*child, frame, name);
      // A tab's page is drawn framed: what it holds stays inside.
      Walk(*child, page ? Of(*child) : frame, name);
    }
  }

  void Text_Of(const CPwWidget &widget, const Box &frame, const std::string &name) {
    const Box rect = Of(widget);
    if (const auto *const label = dynamic_cast<const CPwLabel *>(&widget)) {
      if (label->text.empty()) {
        return;
      }
      const Box text = Text_Box(*label);
      Expect_Inside(text, frame, name + " \"" + Narrow(label->text) + "\"", "text", "its frame");
      Expect_Clear_Of_Siblings(widget, text, name + " \"" + Narrow(label->text) + "\"");
    } else if (const auto *const button = dynamic_cast<const CPwButton *>(&widget)) {
      const std::wstring &caption = button->GetCaption();
      if (caption.empty()) {
        return;
      }
      const Extent size = Measure(widget, caption);
      const float x = (rect.l + rect.r) * 0.5f - size.width * 0.5f;
      const float y = (rect.t + rect.b) * 0.5f - size.height * 0.5f;
      const Box text{x, y, x + size.width, y + size.height};
      Expect_Inside(text, frame, name + " \"" + Narrow(caption) + "\"", "caption", "its frame");
      // A caption wider than its button runs over the button's own frame.
      Expect_Inside({text.l, rect.t, text.r, rect.b}, rect, name + " \"" + Narrow(caption) + "\"", "caption",
                    "its button");
    } else if (const auto *const block = dynamic_cast<const CPwTextBlock *>(&widget)) {
      // Wrapped lines from the block's top, as many as it drew.
      if (block->GetText().empty()) {
        return;
      }
      const Box text{rect.l, rect.t, rect.r, rect.t + static_cast<float>(block->GetUsedHeight())};
      const std::string shown = name + " \"" + Narrow(block->GetText().substr(0, 24)) + "...\"";
      Expect_Inside(text, frame, shown, "text", "its frame");
      Expect_Clear_Of_Siblings(widget, text, shown);
    }
  }

  // Where the label's text is drawn.
  Box Text_Box(const CPwLabel &label) {
    const Box rect = Of(label);
    const Extent size = Measure(label, label.text);
    float x = rect.l;
    if (dynamic_cast<const Retail_right_justified_label *>(&label) != nullptr ||
        label.horizontalAlignment == CPwLabel::ALIGN_RIGHT) {
      x = rect.r - size.width;
    } else if (label.horizontalAlignment == CPwLabel::ALIGN_CENTRE) {
      x = (rect.l + rect.r) * 0.5f - size.width * 0.5f;
    }
    float y = (rect.t + rect.b) * 0.5f - size.height * 0.5f;
    if (dynamic_cast<const Retail_right_justified_label *>(&label) == nullptr) {
      if (label.verticalAlignment == CPwLabel::ALIGN_TOP) {
        y = rect.t;
      } else if (label.verticalAlignment == CPwLabel::ALIGN_BOTTOM) {
        y = rect.b - size.height;
      }
    }
    return {x, y, x + size.width, y + size.height};
  }

  static bool Overlap(const Box &a, const Box &b) {
    return a.l < b.r - SLACK && b.l + SLACK < a.r && a.t < b.b - SLACK && b.t + SLACK < a.b;
  }

  // A label's text drawn under a control beside it is hidden by it, and
  // two labels' texts drawn over each other are read by neither.
  void Expect_Clear_Of_Siblings(const CPwWidget &label, const Box &text, const std::string &name) {
    const CPwWidget *const parent = label.GetParent();
    if (parent == nullptr) {
      return;
    }
    for (const CPwWidget *const sibling : parent->GetChildren()) {
      if (sibling == &label || !sibling->IsVisible()) {
        continue;
      }
      if (const auto *const other = dynamic_cast<const CPwLabel *>(sibling)) {
        // Each pair once: the later label names the earlier.
        if (other->text.empty() || !Later_Sibling(*parent, label, *other)) {
          continue;
        }
        const Box otherText = Text_Box(*other);
        if (Overlap(text, otherText)) {
          std::ostringstream fault;
          fault << name << ": text " << text << " over \"" << Narrow(other->text) << "\" " << otherText;
          faults.push_back(fault.str());
        }
        continue;
      }
      Expect_Clear_Of_Control(label, text, name, *sibling);
    }
    // A label inside a small control (a radio button's caption) runs under
    // the controls beside that control too, up to the page or window that
    // frames them.
    for (const CPwWidget *inner = parent; inner->GetParent() != nullptr && !Frames_Its_Children(*inner);
         inner = inner->GetParent()) {
      for (const CPwWidget *const beside : inner->GetParent()->GetChildren()) {
        if (beside == inner || !beside->IsVisible()) {
          continue;
        }
        if (const auto *const other = dynamic_cast<const CPwLabel *>(beside)) {
          const Box otherText = Text_Box(*other);
          if (!other->text.empty() && Overlap(text, otherText)) {
            std::ostringstream fault;
            fault << name << ": text " << text << " over \"" << Narrow(other->text) << "\" " << otherText;
            faults.push_back(fault.str());
          }
          continue;
        }
        Expect_Clear_Of_Control(label, text, name, *beside);
      }
    }
  }

  static bool Frames_Its_Children(const CPwWidget &widget) {
    return dynamic_cast<const CPwTabPageContent *>(&widget) != nullptr ||
           dynamic_cast<const CPwClientWindow *>(&widget) != nullptr ||
           dynamic_cast<const CPwWindow *>(&widget) != nullptr;
  }

  void Expect_Clear_Of_Control(const CPwWidget &label, const Box &text, const std::string &name,
                               const CPwWidget &control) {
    const Box box = Of(control);
    // One that encloses the label is a group around it, not a control
    // beside it.
    if (Of(label).Inside(box)) {
      return;
    }
    if (Overlap(text, box)) {
      std::ostringstream fault;
      fault << name << ": text " << text << " under " << Name_Of(control) << " " << box;
      faults.push_back(fault.str());
    }
  }

  struct Extent {
    float width;
    float height;
  };

  static bool Later_Sibling(const CPwWidget &parent, const CPwWidget &widget, const CPwWidget &other) {
    const auto &children = parent.GetChildren();
    return std::find(children.begin(), children.end(), &other) < std::find(children.begin(), children.end(), &widget);
  }

  Extent Measure(const CPwWidget &widget, const std::wstring &text) {
    context.Set_Font(widget.GetDrawingFont());
    float width = 0.0f;
    float height = 0.0f;
    context.Measure_Plain_Text(width, height, text);
    return {width * static_cast<float>(screen.width), height * static_cast<float>(screen.height)};
  }

  void Expect_Inside(const Box &box, const Box &frame, const std::string &name, const char *what,
                     const char *where) {
    if (!box.Inside(frame)) {
      std::ostringstream text;
      text << name << ": " << what << " " << box << " outside " << where << " " << frame;
      faults.push_back(text.str());
    }
  }

  Draw_context &context;
  Screen_Size screen;
  std::vector<std::string> faults;
};

// A game's client side as the in-game windows read it: the demo's game
// set, a level and its players, the first of them the local one.
class Client_Game {
 public:
  explicit Client_Game(const std::vector<std::string> &names) {
    // As the program does at start; the game set then loads once, and
    // later tests reuse it by its root.
    static const bool kinds = (Add_Behaviour_Kinds(), true);
    (void)kinds;
    loaded = Game_Set::Load_Or_Reuse(Game_Set::Get_Root_Folder() + "Demo.gsf");
    if (!loaded) {
      return;
    }
    client = std::make_unique<Client>(world);
    level = std::make_unique<Client_Level>(1, nullptr);
    Manifestor_Blueprint *const human = Player_Blueprint::Registry.Find_By_Name("Human Player");
    int32_t id = 10;
    for (const std::string &name : names) {
      players.push_back(std::make_unique<Client_Player>(id++, human));
      players.back()->Set_Name(name);
      level->Add_Member(players.back().get());
    }
    world.local = players.front().get();
    client->Set_Active_Player(world.local->Network_Id());
    Network_Packet choose(8);
    const uint8_t type = MESSAGE_CHOOSE_PLAYER;
    choose.Write_Bytes(&type, 1);
    client->Handle_Server_Message(choose);
  }
  ~Client_Game() {
    players.clear();
    level.reset();
    client.reset();
  }
  Client_Game(const Client_Game &) = delete;
  Client_Game &operator=(const Client_Game &) = delete;

  bool Loaded() const { return loaded && client->Local_Player() == players.front().get(); }
  Client_Player &Local() { return *players.front(); }
  Client_Player &Other(const size_t i) { return *players.at(i + 1); }
  size_t Other_Count() const { return players.size() - 1; }

 private:
  class World : public Recording_Client_World {
   public:
    Client_Side_Object *Choose_Local_Player(int32_t) override { return local; }
    Client_Side_Object *local = nullptr;
  };
  bool loaded = false;
  World world;
  std::unique_ptr<Client> client;
  std::unique_ptr<Client_Level> level;
  std::vector<std::unique_ptr<Client_Player>> players;
};

// The program's front end on the recording device, at 640 x 480 unless a
// test chooses another mode before SetUp.
class Windows_On_Screen : public Engine_Fixture {
 public:
  Retail_front_end &Front_End() { return *app->GetFrontEnd(); }
  Retail_main_menu &Main_Menu() { return *Front_End().Get_Main_Menu(); }

  // The menu pushed over the main menu as its button would.
  template <class Menu>
  Menu *Push(Menu *menu) {
    front_end_push_menu(Front_End(), menu);
    return menu;
  }
  // A dialog shown over its owner, the owner shown first.
  static Retail_dialog *Over(CPwWidget *owner, Retail_dialog *dialog) {
    owner->Show(true);
    dialog->Show(true);
    return dialog;
  }
  // A window of the game's, on the application as the game window adds
  // it; the fixture ends it.
  template <class Window>
  Window *Over_Game(Window *window) {
    app->AddChild(window);
    window->Show(true);
    ended.push_back(window);
    return window;
  }
  // A window opened from the game's top panel, placed as the game window
  // places them.
  template <class Window>
  Window *Panel_Over_Game(Window *window) {
    window->SetMovable(false);
    app->AddChild(window);
    window->SetLeft(-CInGamePanelWnd::HALF_WIDTH, CPwWidget::EDGE_FROM_CENTRE);
    window->SetTop(-CInGamePanelWnd::HALF_HEIGHT, CPwWidget::EDGE_FROM_CENTRE);
    window->SetRight(CInGamePanelWnd::HALF_WIDTH, CPwWidget::EDGE_FROM_CENTRE);
    window->SetBottom(CInGamePanelWnd::HALF_HEIGHT, CPwWidget::EDGE_FROM_CENTRE);
    window->Show(true);
    ended.push_back(window);
    return window;
  }
  // The game the in-game windows read, with these players; the fixture
  // ends it after the windows.
  Client_Game &Start_Game(const std::vector<std::string> &names) {
    game = std::make_unique<Client_Game>(names);
    EXPECT_TRUE(game->Loaded()) << Game_Set::Get_Load_Error();
    return *game;
  }
  // A blueprint the test made itself; the fixture ends it after the windows.
  Mission_Objectives_Blueprint *Keep(std::unique_ptr<Mission_Objectives_Blueprint> blueprint) {
    blueprints.push_back(std::move(blueprint));
    return blueprints.back().get();
  }
  // A window the test made itself; the fixture ends it.
  void End_With_Test(CPwWidget *window) { ended.push_back(window); }
  // The front end hidden, as while a game runs.
  void Leave_Front_End() { Front_End().Show(false); }
  void Draw_Frame() { renderer->Render_Frame(0); }

 protected:
  void SetUp() override {
    ASSERT_EQ(Game_file_manager::MOUNTED,
              Game_file_manager::Start(std::filesystem::path(QV_DEFAULT_DATA_DIR).wstring()));
    ASSERT_EQ(CStringTable::LOAD_DONE, Global_String_Table().Load("Languages\\Language"));
    if (CPwApplication::Exists()) {
      CPwApplication::Instance().Destroy();
    }
    options.default_screen_width.Set(screen.width);
    options.default_screen_height.Set(screen.height);
    facade = std::make_unique<Game_interface>(options, services, Take_System());
    ASSERT_TRUE(facade->Set_Display_Mode_From_Options());
    renderer = std::make_unique<CPwGameRenderer>(*facade, nullptr);
    app = new CQvApp(settings);
    app->InitFrontEnd(renderer.get(), facade.get());
    app->SetFont(Retail_fonts::morpheus_20, false);
    ASSERT_EQ(screen.width, app->GetScreenWidth());
    ASSERT_EQ(screen.height, app->GetScreenHeight());
    // From the profile screen to the main menu.
    front_end_pop_menu(Front_End());
  }
  void TearDown() override {
    for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
      (*it)->Destroy();
    }
    if (app != nullptr) {
      app->Destroy();
    }
    blueprints.clear();
    game.reset();
    CPwSkinManager::Destroy_Instance();
    renderer.reset();
    if (facade != nullptr) {
      facade->Shutdown();
    }
    facade.reset();
    Delete_Game_File_Manager();
  }

  // The faults found in a frame drawn with the window shown, after a first
  // frame that lets windows fit themselves to what they draw.
  std::vector<std::string> Faults_Of(const CPwWidget &window) {
    renderer->Render_Frame(0);
    struct Pass {
      const CPwWidget *window;
      Screen_Size screen;
      std::vector<std::string> faults;
      bool ran = false;
    } pass{&window, screen, {}};
    const auto check = [](Draw_context &context, void *argument) {
      Pass &p = *static_cast<Pass *>(argument);
      p.faults = Fit_Check(context, p.screen).Of_Window(*p.window);
      p.ran = true;
    };
    {
      const std::unique_ptr<CPwRenderer::View> view = renderer->Create_View(check, &pass, true);
      renderer->Render_Frame(40);
    }
    EXPECT_TRUE(pass.ran);
    return pass.faults;
  }

  Screen_Size screen = SMALLEST;
  platform::Registry store;
  CQvRegistryObj settings{store};
  std::unique_ptr<Game_interface> facade;
  std::unique_ptr<CPwGameRenderer> renderer;
  CQvApp *app = nullptr;
  std::vector<CPwWidget *> ended;
  std::unique_ptr<Client_Game> game;
  std::vector<std::unique_ptr<Mission_Objectives_Blueprint>> blueprints;
};

// One window as the player meets it: what opens it over the front end,
// and returns it shown.
struct Window_Case {
  const char *name;
  std::function<CPwWidget *(Windows_On_Screen &)> open;
};

void PrintTo(const std::tuple<Window_Case, Screen_Size> &c, std::ostream *os) {
  *os << std::get<0>(c).name << " at " << std::get<1>(c).width << " x " << std::get<1>(c).height;
}

class Window_Fit : public Windows_On_Screen,
                   public testing::WithParamInterface<std::tuple<Window_Case, Screen_Size>> {
 protected:
  void SetUp() override {
    screen = std::get<1>(GetParam());
    Windows_On_Screen::SetUp();
  }
};

TEST_P(Window_Fit, Every_Control_And_Text_Lies_Inside_The_Window) {
  CPwWidget *const window = std::get<0>(GetParam()).open(*this);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->IsVisible());
  const std::vector<std::string> faults = Faults_Of(*window);
  std::string all;
  for (const std::string &fault : faults) {
    all += "\n  " + fault;
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " outside:" << all;
}

// The players a network game's chat lists, the first its own: the second
// as long as a lobby lets a name be, in the widest letter.
const std::wstring CHAT_PLAYERS[] = {L"Host", std::wstring(15, L'W'), L"Bartholomew", L"Eve"};

CInGameChatWnd *Chat_With_Players(Windows_On_Screen &fit) {
  fit.Leave_Front_End();
  auto *const chat = new CInGameChatWnd(0);
  chat->SetName("In game chat window");
  fit.Over_Game(chat);
  int32_t id = 0;
  for (const std::wstring &name : CHAT_PLAYERS) {
    chat->Add_Player(id, name, id);
    ++id;
  }
  return chat;
}

// A name too long for its button is cut where the button ends; the player
// still reads it whole in the button's tooltip. A name that fits has none.
TEST_F(Windows_On_Screen, A_Chat_Recipient_Too_Long_For_The_Button_Shows_Cut_And_Whole_In_Its_Tooltip) {
  CInGameChatWnd *const chat = Chat_With_Players(*this);
  Draw_Frame();
  const CPwRadioButton &longName = *chat->Recipient_Button(0);
  const std::wstring shown = longName.GetLabel().text;
  EXPECT_LT(shown.size(), CHAT_PLAYERS[1].size());
  EXPECT_TRUE(shown.size() > 0 && CHAT_PLAYERS[1].starts_with(shown)) << Narrow(shown);
  ASSERT_NE(longName.GetTooltipText(), nullptr);
  EXPECT_EQ(*longName.GetTooltipText(), CHAT_PLAYERS[1]);
  EXPECT_EQ(chat->Recipient_Button(1)->GetLabel().text, CHAT_PLAYERS[2]);
  EXPECT_EQ(chat->Recipient_Button(1)->GetTooltipText(), nullptr);
}

// Credits for a team larger than three columns hold, names as long as a
// column lets them be, seen first and scrolled to its last column.
CRetailCreditsWindow *Credits_Of_A_Large_Team(Windows_On_Screen &f) {
  CRetailCreditsWindow::People people = CRetailCreditsWindow::Default_People();
  people.developerNames.clear();
  for (int i = 0; i < 40; ++i) {
    people.developerNames.push_back(i % 2 == 0 ? L"Maximilian Wetherby" : L"Bartholomew Quill");
  }
  auto *const credits = new CRetailCreditsWindow(&f.Front_End(), people);
  f.Front_End().AddChild(credits);
  f.End_With_Test(credits);
  return f.Push(credits);
}

// A full game: eight players (the most a level holds), the others with
// names as long as a profile lets them be, in wide letters.
const std::vector<std::string> GAME_PLAYERS = {
    "Host", std::string(15, 'W'), "Maximilian Wetherby the Younger", "Bartholomew Quill",
    "Wilhelmina Wolverhampton-Worthington III", "Eve", "Montgomery Mannheim", std::string(40, 'M')};

// Every stance the local player can stand in toward the others, offers
// both ways among them.
Client_Game &Game_Of_Many_Stances(Windows_On_Screen &f) {
  Client_Game &game = f.Start_Game(GAME_PLAYERS);
  const int32_t steps = Game_Set::Diplomatic_Statuses.Count();
  for (size_t i = 0; i < game.Other_Count(); ++i) {
    Client_Player &other = game.Other(i);
    const int32_t status = static_cast<int32_t>(i) % steps;
    game.Local().Set_Diplomatic_Status(&other, status);
    other.Set_Diplomatic_Status(&game.Local(), status);
    if (status > 0 && i % 2 == 0) {
      other.Set_Diplomatic_Offer(&game.Local(), status - 1);
    } else if (status > 0) {
      game.Local().Set_Diplomatic_Offer(&other, status - 1);
    }
    for (size_t j = 0; j < game.Other_Count(); ++j) {
      other.Set_Diplomatic_Status(&game.Other(j), static_cast<int32_t>(i + j) % steps);
    }
  }
  return game;
}

// A mission of five objectives, each a few lines long once wrapped (texts
// of the language's longest), the first done and shown dimmed.
Mission_Objectives_Window *Objectives_Of_A_Long_Mission(Windows_On_Screen &f) {
  f.Leave_Front_End();
  f.Start_Game(GAME_PLAYERS);
  const char *const keys[] = {"BASIC_ECONOMY_OBJECTIVE_PEASANTS", "TUTORIAL_WELCOME_PAGE_2",
                              "CAMPAIGN_TUTORIAL_SYNOPSIS", "PROFILE_ERROR_CREATING_PROFILE",
                              "WRONG_EXE_BUILD_FOR_DATA_MSG"};
  std::string block = "MISSION_OBJECTIVES \"Long Mission\"\n\tMISSION_NAME BASIC_ECONOMY_MISSION_NAME\n";
  for (size_t i = 0; i < std::size(keys); ++i) {
    block += std::string("\tMISSION_OBJECTIVE ") + keys[i] + (i == 0 ? " SHOW_INACTIVE" : " SHOW") + " \"\"\n";
  }
  block += "END_MISSION_OBJECTIVES\n";
  Text_File_Parser parser(new File_in_memory(L"Long Mission", std::vector<uint8_t>(block.begin(), block.end())),
                          &Game_Set_Keyword_Table());
  EXPECT_TRUE(parser.Next_Keyword() && parser.Is_Keyword(GSK_MISSION_OBJECTIVES));
  auto blueprint = std::make_unique<Mission_Objectives_Blueprint>(parser);
  parser.Begin_Block(GSK_END_MISSION_OBJECTIVES);
  EXPECT_TRUE(blueprint->Parse_Body(parser));
  EXPECT_EQ(blueprint->Objectives().size(), std::size(keys));
  auto *const window = f.Over_Game(new Mission_Objectives_Window);
  window->Set_Active(f.Keep(std::move(blueprint)));
  return window;
}

const Window_Case WINDOWS[] = {
    {"Profile_Selection",
     [](Windows_On_Screen &f) {
       front_end_push_menu(f.Front_End(), f.Front_End().Get_Profile_Selection());
       return static_cast<CPwWidget *>(f.Front_End().Get_Profile_Selection());
     }},
    {"Profile_Creation",
     [](Windows_On_Screen &f) {
       CRetailProfileSelection *const profiles = f.Front_End().Get_Profile_Selection();
       return static_cast<CPwWidget *>(f.Push(profiles->Get_Creation_Window()));
     }},
    {"Profile_Delete_Question",
     [](Windows_On_Screen &f) {
       CRetailProfileSelection *const profiles = f.Front_End().Get_Profile_Selection();
       return static_cast<CPwWidget *>(Windows_On_Screen::Over(f.Push(profiles), profiles->Get_Delete_Dialog()));
     }},
    {"Main_Menu", [](Windows_On_Screen &f) { return static_cast<CPwWidget *>(&f.Main_Menu()); }},
    {"Exit_Question",
     [](Windows_On_Screen &f) { return static_cast<CPwWidget *>(Windows_On_Screen::Over(&f.Main_Menu(), f.Main_Menu().Get_Exit_Dialog())); }},
    {"Single_Player_Menu",
     [](Windows_On_Screen &f) { return static_cast<CPwWidget *>(f.Push(f.Main_Menu().Get_Single_Player_Menu())); }},
    {"Campaign_Selection",
     [](Windows_On_Screen &f) {
       return static_cast<CPwWidget *>(f.Push(f.Main_Menu().Get_Single_Player_Menu()->Get_Campaign_Selection()));
     }},
    {"Load_Menu",
     [](Windows_On_Screen &f) {
       return static_cast<CPwWidget *>(f.Push(f.Main_Menu().Get_Single_Player_Menu()->Get_Load_Menu()));
     }},
    {"Multiplayer_Menu",
     [](Windows_On_Screen &f) { return static_cast<CPwWidget *>(f.Push(f.Main_Menu().Get_Multiplayer_Menu())); }},
    {"Host_Configuration",
     [](Windows_On_Screen &f) {
       return static_cast<CPwWidget *>(f.Push(f.Main_Menu().Get_Multiplayer_Menu()->Get_Host_Configuration()));
     }},
    {"Server_Lobby",
     [](Windows_On_Screen &f) {
       return static_cast<CPwWidget *>(
           f.Push(f.Main_Menu().Get_Multiplayer_Menu()->Get_Host_Configuration()->Get_Server_Lobby()));
     }},
    {"Server_Lobby_Settings_With_A_Map",
     [](Windows_On_Screen &f) {
       CRetailMultiplayerServerLobby *const lobby =
           f.Push(f.Main_Menu().Get_Multiplayer_Menu()->Get_Host_Configuration()->Get_Server_Lobby());
       lobby->Get_Settings_Page()->Show(true);
       // As the map selection leaves it once the demo's network map is chosen.
       lobby->Get_Map_File_Label()->text = L"Lakes (2)";
       return static_cast<CPwWidget *>(lobby);
     }},
    {"Game_Browser",
     [](Windows_On_Screen &f) {
       return static_cast<CPwWidget *>(f.Push(f.Main_Menu().Get_Multiplayer_Menu()->Get_Browser()));
     }},
    {"Client_Lobby",
     [](Windows_On_Screen &f) {
       return static_cast<CPwWidget *>(
           f.Push(f.Main_Menu().Get_Multiplayer_Menu()->Get_Browser()->Get_Client_Lobby()));
     }},
    {"Setup_Menu", [](Windows_On_Screen &f) { return static_cast<CPwWidget *>(f.Push(f.Main_Menu().Get_Setup_Menu())); }},
    {"Mouse_Settings",
     [](Windows_On_Screen &f) {
       return static_cast<CPwWidget *>(f.Push(f.Main_Menu().Get_Setup_Menu()->Get_Mouse_Window()));
     }},
    {"Graphics_Settings",
     [](Windows_On_Screen &f) {
       return static_cast<CPwWidget *>(f.Push(f.Main_Menu().Get_Setup_Menu()->Get_Graphics_Window()));
     }},
    {"Display_Change_Question",
     [](Windows_On_Screen &f) {
       Retail_configure_graphics_menu *const graphics = f.Push(f.Main_Menu().Get_Setup_Menu()->Get_Graphics_Window());
       return static_cast<CPwWidget *>(Windows_On_Screen::Over(graphics, graphics->Get_Confirm_Dialog()));
     }},
    {"Display_Change_Refused",
     [](Windows_On_Screen &f) {
       Retail_configure_graphics_menu *const graphics = f.Push(f.Main_Menu().Get_Setup_Menu()->Get_Graphics_Window());
       return static_cast<CPwWidget *>(Windows_On_Screen::Over(graphics, graphics->Get_Failure_Dialog()));
     }},
    {"Advanced_Graphics_Settings",
     [](Windows_On_Screen &f) {
       return static_cast<CPwWidget *>(
           f.Push(f.Main_Menu().Get_Setup_Menu()->Get_Graphics_Window()->Get_Advanced_Window()));
     }},
    {"Sound_Settings",
     [](Windows_On_Screen &f) {
       return static_cast<CPwWidget *>(f.Push(f.Main_Menu().Get_Setup_Menu()->Get_Sound_Window()));
     }},
    {"Credits", [](Windows_On_Screen &f) { return static_cast<CPwWidget *>(f.Push(f.Main_Menu().Get_Credits_Window())); }},
    {"Credits_Of_A_Large_Team", [](Windows_On_Screen &f) { return static_cast<CPwWidget *>(Credits_Of_A_Large_Team(f)); }},
    {"Credits_Of_A_Large_Team_Scrolled_To_The_End",
     [](Windows_On_Screen &f) {
       CRetailCreditsWindow *const credits = Credits_Of_A_Large_Team(f);
       // The columns in view are known once the names are measured.
       f.Draw_Frame();
       while (credits->Scroll_Forward(nullptr) == 0) {
       }
       return static_cast<CPwWidget *>(credits);
     }},
    {"In_Game_Menu",
     [](Windows_On_Screen &f) {
       f.Leave_Front_End();
       return static_cast<CPwWidget *>(f.Over_Game(new CInGameWnd(false)));
     }},
    {"In_Game_Menu_Of_A_Network_Game",
     [](Windows_On_Screen &f) {
       f.Leave_Front_End();
       return static_cast<CPwWidget *>(f.Over_Game(new CInGameWnd(true)));
     }},
    {"Restart_Question",
     [](Windows_On_Screen &f) {
       f.Leave_Front_End();
       CInGameWnd *const menu = f.Over_Game(new CInGameWnd(false));
       return static_cast<CPwWidget *>(Windows_On_Screen::Over(menu, menu->Restart_Confirmation()));
     }},
    {"Leave_Game_Question",
     [](Windows_On_Screen &f) {
       f.Leave_Front_End();
       CInGameWnd *const menu = f.Over_Game(new CInGameWnd(false));
       return static_cast<CPwWidget *>(Windows_On_Screen::Over(menu, menu->Exit_Confirmation()));
     }},
    {"In_Game_Setup_Menu",
     [](Windows_On_Screen &f) {
       f.Leave_Front_End();
       return static_cast<CPwWidget *>(f.Over_Game(Make_Setup_Menu_Over_Game(f.Front_End())));
     }},
    {"In_Game_Mouse_Settings",
     [](Windows_On_Screen &f) {
       f.Leave_Front_End();
       Retail_setup_menu *const setup = f.Over_Game(Make_Setup_Menu_Over_Game(f.Front_End()));
       setup->Show(false);
       setup->Get_Mouse_Window()->Show(true);
       return static_cast<CPwWidget *>(setup->Get_Mouse_Window());
     }},
    {"In_Game_Sound_Settings",
     [](Windows_On_Screen &f) {
       f.Leave_Front_End();
       Retail_setup_menu *const setup = f.Over_Game(Make_Setup_Menu_Over_Game(f.Front_End()));
       setup->Show(false);
       setup->Get_Sound_Window()->Show(true);
       return static_cast<CPwWidget *>(setup->Get_Sound_Window());
     }},
    {"Save_Dialog",
     [](Windows_On_Screen &f) {
       f.Leave_Front_End();
       return static_cast<CPwWidget *>(f.Over_Game(new CRetailSaveGame));
     }},
    {"In_Game_Load",
     [](Windows_On_Screen &f) {
       f.Leave_Front_End();
       return static_cast<CPwWidget *>(f.Over_Game(new CInGameLoadWnd(true)));
     }},
    {"Chat", [](Windows_On_Screen &f) { return static_cast<CPwWidget *>(Chat_With_Players(f)); }},
    {"Diplomacy",
     [](Windows_On_Screen &f) {
       f.Leave_Front_End();
       Game_Of_Many_Stances(f);
       return static_cast<CPwWidget *>(f.Panel_Over_Game(new CDiplomacyWnd));
     }},
    {"Diplomatic_Report",
     [](Windows_On_Screen &f) {
       f.Leave_Front_End();
       Game_Of_Many_Stances(f);
       return static_cast<CPwWidget *>(f.Panel_Over_Game(new CDiplomaticReportWnd));
     }},
    {"Tributes",
     [](Windows_On_Screen &f) {
       f.Leave_Front_End();
       Client_Game &game = f.Start_Game(GAME_PLAYERS);
       // The largest stock the window takes, and eight-figure amounts.
       const Game_Set &gameSet = *Game_Set::Get_Current();
       for (int32_t i = 0; i < gameSet.Get_Tribute_Count(); ++i) {
         game.Local().Set_Item_And_Send(gameSet.Get_Tribute_Item(i), 2.0e9f);
       }
       CTributesWnd *const tributes = f.Panel_Over_Game(new CTributesWnd);
       // The rows are made at the first drawing.
       f.Draw_Frame();
       for (const CTributesWnd::Row &row : tributes->Rows()) {
         for (const auto &[item, cell] : row.buttons) {
           tributes->Add(*cell, 12345678);
         }
       }
       return static_cast<CPwWidget *>(tributes);
     }},
    {"Mission_Objectives",
     [](Windows_On_Screen &f) { return static_cast<CPwWidget *>(Objectives_Of_A_Long_Mission(f)); }},
    {"Mission_Objectives_Scrolled_To_The_End",
     [](Windows_On_Screen &f) {
       Mission_Objectives_Window *const objectives = Objectives_Of_A_Long_Mission(f);
       // What lies below is known once the lines are drawn.
       f.Draw_Frame();
       while (objectives->Scroll_Forward(nullptr) == 0) {
         f.Draw_Frame();
       }
       return static_cast<CPwWidget *>(objectives);
     }},
    {"Economic_Statistics",
     [](Windows_On_Screen &f) {
       f.Leave_Front_End();
       Client_Game &game = f.Start_Game(GAME_PLAYERS);
       // Every count with as many figures as a large town's.
       using Ids = Well_Known_Item_Ids;
       for (const Ids::Item item : {Ids::WK_SHOP_KEEPER_COUNT, Ids::WK_GOLD_MINER_COUNT, Ids::WK_NUMBER_OF_FARMERS,
                                    Ids::WK_STONE_MINER_COUNT, Ids::WK_WOOD_CHOPPER_COUNT, Ids::WK_BUILDER_COUNT,
                                    Ids::WK_IDLE_PEASANT_COUNT}) {
         game.Local().Set_Item_And_Send(Ids::Get(item), 888.0f);
       }
       auto *const statistics = new CEconomicStatsWnd;
       statistics->SetRectValues(0.0f, 0.0f, 1.0f, 1.0f);
       return static_cast<CPwWidget *>(f.Over_Game(statistics));
     }},
};

// Objectives too long for the window scroll by one at a time to the last,
// whole in view at the end, and not past either end; a mission that fits
// shows no bar.
TEST_F(Windows_On_Screen, Objectives_That_Do_Not_Fit_Scroll_To_The_Last_And_Stop_At_Either_End) {
  Mission_Objectives_Window *const objectives = Objectives_Of_A_Long_Mission(*this);
  Draw_Frame();
  ASSERT_NE(objectives->Scroll_Bar(), nullptr);
  EXPECT_TRUE(objectives->Scroll_Bar()->IsVisible());
  EXPECT_EQ(objectives->Scroll_Back(nullptr), 1);
  const auto &entries = objectives->Entries();
  EXPECT_EQ(entries.back()->textBlock, nullptr);
  int32_t steps = 0;
  while (objectives->Scroll_Forward(nullptr) == 0) {
    Draw_Frame();
    ++steps;
    ASSERT_LT(steps, static_cast<int32_t>(entries.size()));
  }
  EXPECT_EQ(objectives->First_Shown(), steps);
  EXPECT_GT(steps, 0);
  EXPECT_EQ(entries.front()->textBlock, nullptr);
  ASSERT_NE(entries.back()->textBlock, nullptr);
  EXPECT_TRUE(entries.back()->textBlock->IsAllShown());
  EXPECT_EQ(objectives->Scroll_Bar()->GetPos(), steps);
  EXPECT_EQ(objectives->Scroll_Back(nullptr), 0);
  Draw_Frame();
  EXPECT_EQ(objectives->First_Shown(), steps - 1);

  objectives->Set_Active(Mission_Objectives_Blueprint::Registry.Find_By_Name("Tutorial Objectives"));
  Draw_Frame();
  EXPECT_FALSE(objectives->Scroll_Bar()->IsVisible());
  EXPECT_EQ(objectives->Scroll_Forward(nullptr), 1);
  EXPECT_EQ(objectives->First_Shown(), 0);
}

INSTANTIATE_TEST_SUITE_P(Every_Mode, Window_Fit, testing::Combine(testing::ValuesIn(WINDOWS), testing::ValuesIn(MODES)),
                         [](const testing::TestParamInfo<std::tuple<Window_Case, Screen_Size>> &info) {
                           const Screen_Size size = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param).name) + "_" + std::to_string(size.width) +
                                  "x" + std::to_string(size.height);
                         });

}  // namespace

}  // namespace window_fit_test
