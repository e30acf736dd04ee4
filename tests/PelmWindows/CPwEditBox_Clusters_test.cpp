#include "Fake_Renderer.h"
#include "tests/v/Driver_Fixture.h"
#include "tests/v/Texture_Files.h"

#include "PelmWindows/CPwApplication.h"
#include "PelmWindows/CPwEditBox.h"
#include "v/Font_System/Font_manager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace cpweditbox_clusters_test {

namespace {

constexpr uint32_t BACKSPACE = 8, LEFT = 37, RIGHT = 39, DEL = 46;

constexpr const char *DEVANAGARI_FONT = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";

// The engine's fonts, loaded from the test's files on the display.
class Font_Renderer : public Fake_Renderer {
 public:
  Font_reference *Load_Font(const std::string &name) override { return fonts->Load(name); }
  std::unique_ptr<Font_manager> fonts;
};

// A box whose font is the DejaVu face at 20 pixels (other scripts come
// from the installed fonts), as the game's TrueType fonts are, on the
// application of the test's own.
class Edit_Box_Clusters_Test : public Driver_Fixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(files.Mounted());
    std::ifstream face("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    files.Write("Fonts/DejaVuSans.ttf", std::string(std::istreambuf_iterator<char>(face), {}));
    files.Write("SANS.TTF", "glyph_width 0\nglyph_height 20\nlocale ANSI\ntypeface Fonts\\DejaVuSans.ttf\n");
    Make_Driver(800, 600);
    renderer.fonts = std::make_unique<Font_manager>(*display);
    if (CPwApplication::Exists()) {
      CPwApplication::Instance().Destroy();
    }
    application = &CPwApplication::Instance();
    application->Init(&renderer);
    box = new CPwEditBox;
    application->AddChild(box);
    box->SetMaxLength(100);
    box->SetFont("SANS", false);
    ASSERT_NE(nullptr, box->GetFont());
  }
  void TearDown() override {
    box->Destroy();
    application->Destroy();
    renderer.fonts.reset();
  }

  // The caret's places from one end to the other, one key at a time.
  std::vector<int32_t> Walk(const uint32_t key, const int32_t from) {
    box->SetCaretPos(from);
    std::vector<int32_t> places{box->GetCaretPos()};
    for (size_t i = 0; i < box->GetText().size(); ++i) {
      box->OnKeyDown(key, 1);
      if (box->GetCaretPos() != places.back()) {
        places.push_back(box->GetCaretPos());
      }
    }
    return places;
  }
  // The texts left after each press of the key, from the caret's place
  // until the box is empty.
  std::vector<std::wstring> Erase(const uint32_t key, const int32_t from) {
    box->SetCaretPos(from);
    std::vector<std::wstring> texts;
    for (size_t i = 0; i < 20 && !box->GetText().empty(); ++i) {
      box->OnKeyDown(key, 1);
      texts.push_back(box->GetText());
    }
    return texts;
  }

  Texture_Files files;
  Font_Renderer renderer;
  CPwApplication *application = nullptr;
  CPwEditBox *box = nullptr;
};

}  // namespace

// The caret steps over, and Delete removes, whole clusters: नमस्ते is
// न म स् ते, a letter keeps its combining marks, a skin tone or a joined
// sequence stays with its emoji and a flag's two letters together; Left
// goes towards the text's start in Arabic too. Backspace takes the last
// character typed where a cluster is typed in parts (the virama, the vowel
// sign, the fatha) and the whole cluster in Latin and emoji.
TEST_F(Edit_Box_Clusters_Test, The_Caret_And_Deletions_Step_Over_Whole_Clusters) {
  struct Case {
    const char *name;
    std::wstring text;
    std::vector<int32_t> places;
    std::vector<std::wstring> backspaced;
    std::vector<std::wstring> deleted;
  };
  const Case cases[] = {
      {"Devanagari",
       L"\u0928\u092E\u0938\u094D\u0924\u0947",
       {0, 1, 2, 4, 6},
       {L"\u0928\u092E\u0938\u094D\u0924", L"\u0928\u092E\u0938\u094D", L"\u0928\u092E\u0938", L"\u0928\u092E",
        L"\u0928", L""},
       {L"\u092E\u0938\u094D\u0924\u0947", L"\u0938\u094D\u0924\u0947", L"\u0924\u0947", L""}},
      {"Latin with marks",
       L"e\u0301a\u0300\u0323x",
       {0, 2, 5, 6},
       {L"e\u0301a\u0300\u0323", L"e\u0301", L""},
       {L"a\u0300\u0323x", L"x", L""}},
      {"a skin tone", L"a\U0001F44D\U0001F3FDb", {0, 1, 3, 4}, {L"a\U0001F44D\U0001F3FD", L"a", L""},
       {L"\U0001F44D\U0001F3FDb", L"b", L""}},
      {"a joined sequence", L"a\U0001F469\u200D\U0001F4BBb", {0, 1, 4, 5}, {L"a\U0001F469\u200D\U0001F4BB", L"a", L""},
       {L"\U0001F469\u200D\U0001F4BBb", L"b", L""}},
      {"flags", L"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", {0, 2, 4}, {L"\U0001F1EB\U0001F1F7", L""},
       {L"\U0001F1E9\U0001F1EA", L""}},
      {"Arabic",
       L"\u0645\u064E\u0631\u062D\u0628\u0627",
       {0, 2, 3, 4, 5, 6},
       {L"\u0645\u064E\u0631\u062D\u0628", L"\u0645\u064E\u0631\u062D", L"\u0645\u064E\u0631", L"\u0645\u064E",
        L"\u0645", L""},
       {L"\u0631\u062D\u0628\u0627", L"\u062D\u0628\u0627", L"\u0628\u0627", L"\u0627", L""}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (c.text[0] == L'\u0928' && !std::filesystem::exists(DEVANAGARI_FONT)) {
      continue;  // without its font Devanagari shows as boxes, a cluster each
    }
    const auto length = static_cast<int32_t>(c.text.size());
    box->SetText(c.text);
    EXPECT_EQ(c.places, Walk(RIGHT, 0));
    EXPECT_EQ(std::vector<int32_t>(c.places.rbegin(), c.places.rend()), Walk(LEFT, length));
    EXPECT_EQ(c.backspaced, Erase(BACKSPACE, length));
    box->SetText(c.text);
    EXPECT_EQ(c.deleted, Erase(DEL, 0));
  }
}

// Left from the end of नमस्ते passes ते whole; Backspace then takes the
// virama of स्, leaving नमसते with the caret after स.
TEST_F(Edit_Box_Clusters_Test, Left_Then_Backspace_In_Devanagari_Takes_The_Virama) {
  if (!std::filesystem::exists(DEVANAGARI_FONT)) {
    GTEST_SKIP() << "needs the Devanagari font scripts/setup installs (fonts-lohit-deva)";
  }
  box->SetText(L"\u0928\u092E\u0938\u094D\u0924\u0947");
  box->SetCaretPos(6);
  box->OnKeyDown(LEFT, 1);
  EXPECT_EQ(4, box->GetCaretPos());
  box->OnKeyDown(BACKSPACE, 1);
  EXPECT_EQ(L"\u0928\u092E\u0938\u0924\u0947", box->GetText());
  EXPECT_EQ(3, box->GetCaretPos());
}

}  // namespace cpweditbox_clusters_test
