#include "Drawing_Fixture.h"
#include "PelmWindows/CPwTextBlock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cpwtextblock_test {

namespace {

TEST(CPwTextBlock, EscapesAreConvertedAndALoneBackslashEndsTheText) {
  const struct {
    std::wstring source;
    std::wstring text;
  } cases[] = {
      {L"one\\ntwo", L"one\ntwo"},
      {L"a\\tb", L"ab"},
      {L"a\\\\b", L"ab"},
      {L"ends here\\", L"ends here"},
      {L"\\", L""},
      {L"%s %n", L"%s %n"},
      {L"", L""},
  };
  for (const auto &c : cases) {
    CPwTextBlock *const block = new CPwTextBlock;
    block->SetText(c.source);
    EXPECT_EQ(block->GetText(), c.text) << std::string(c.source.begin(), c.source.end());
    block->Destroy();
  }
}

// With "A.FONT" an "A" is 10 pixels wide, a space 2, a line 8 high. The
// block's lines may be up to 100 pixels wide; its drawing area starts 6
// pixels inside.
class Text_Block_Test : public Drawing_Fixture {
 protected:
  CPwTextBlock *Block(const float height, const std::wstring &text) {
    CPwTextBlock *const block = Make<CPwTextBlock>(100.0f, 100.0f, 200.0f, 100.0f + height);
    block->SetFont("A.FONT", false);
    block->SetText(text);
    return block;
  }
  // The printed lines as (y, number of glyphs).
  std::vector<std::pair<float, size_t>> Lines(CPwTextBlock &block) {
    driver->quads.clear();
    Run([&](Draw_context &context) { block.Draw(context); });
    std::vector<std::pair<float, size_t>> lines;
    for (const auto &quad : driver->quads) {
      if (lines.empty() || lines.back().first != quad.area.y0) {
        lines.emplace_back(quad.area.y0, 0);
      }
      ++lines.back().second;
    }
    return lines;
  }
  using Lines_List = std::vector<std::pair<float, size_t>>;
};

TEST_F(Text_Block_Test, WordsWrapAtTheBlocksWidthAndAtLineFeeds) {
  // "AAAA AAAA" is 82 pixels wide: it fits; one more word does not.
  CPwTextBlock *const block = Block(100.0f, L"AAAA AAAA AAAA\\nAA");
  EXPECT_EQ(Lines(*block), (Lines_List{{106.0f, 8}, {114.0f, 4}, {122.0f, 2}}));
  EXPECT_EQ(block->GetUsedHeight(), 24);
  EXPECT_TRUE(block->IsAllShown());
}

TEST_F(Text_Block_Test, AWordWiderThanTheBlockStandsWholeOnItsOwnLine) {
  CPwTextBlock *const block = Block(100.0f, L"AAAAAAAAAAAAA A");
  EXPECT_EQ(Lines(*block), (Lines_List{{106.0f, 13}, {114.0f, 1}}));
}

TEST_F(Text_Block_Test, LinesBeforeTheFirstLineAreSkippedAndAllShownTellsWhetherTheRestFitted) {
  // Room for two lines: a third at y 122 would need 122 + 8 < 130.
  CPwTextBlock *const block = Block(36.0f, L"A\\nAA\\nAAA\\nAAAA");
  EXPECT_EQ(Lines(*block), (Lines_List{{106.0f, 1}, {114.0f, 2}}));
  EXPECT_FALSE(block->IsAllShown());
  block->firstLine = 2;
  EXPECT_EQ(Lines(*block), (Lines_List{{106.0f, 3}, {114.0f, 4}}));
  EXPECT_TRUE(block->IsAllShown());
  EXPECT_EQ(block->GetUsedHeight(), 16);
}

TEST_F(Text_Block_Test, ABlockTooLowForOneLineOrWithoutAFontDrawsNothing) {
  // 12 pixels of margin and one line of 8: y + 8 must stay below the area's bottom.
  CPwTextBlock *const low = Block(20.0f, L"A");
  EXPECT_TRUE(Lines(*low).empty());
  EXPECT_EQ(low->GetUsedHeight(), 0);
  CPwTextBlock *const enough = Block(21.0f, L"A");
  EXPECT_EQ(Lines(*enough).size(), 1u);

  CPwTextBlock *const fontless = Make<CPwTextBlock>(100.0f, 100.0f, 200.0f, 200.0f);
  fontless->SetText(L"AAA");
  EXPECT_TRUE(Lines(*fontless).empty());
  EXPECT_EQ(fontless->GetUsedHeight(), 0);
}

TEST_F(Text_Block_Test, FormatCharactersArePrintedAsTheyStand) {
  // The font has glyphs for "A" only; "%" and "s" still count as characters
  // of the line rather than pulling in an argument.
  CPwTextBlock *const block = Block(100.0f, L"A%sA%n");
  driver->quads.clear();
  Run([&](Draw_context &context) { block->Draw(context); });
  EXPECT_EQ(driver->quads.size(), 2u);
  EXPECT_TRUE(block->IsAllShown());
}

}  // namespace

}  // namespace cpwtextblock_test
