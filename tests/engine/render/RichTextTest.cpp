/*
 * Checks how marked-up text is split into styled runs, reduced to plain text and read for colour
 * values, first on the parser alone and then through a label. Markup the parser does not accept
 * has to stay in the text as ordinary characters. The label keeps its source string and works out
 * plain text and runs from it, so switching rich text off brings the tags back into view.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RichText.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine::uitest {
namespace {

// A tag is dropped only if its name and value are valid, and a closing tag only if something is
// open. In "<<b>>" the inner "<b>" is a tag, which leaves the outer "<" and ">" as text.
TEST(UiRichTextTest, PlainTextDropsOnlyWellFormedTags) {
  struct Case {
    const char* text;
    const char* plain;
  } cases[] = {
      {"<color=#FF0000FF>3</color>/10", "3/10"},
      {"Level <b>7</b> of <size=40><i>12</i></size>", "Level 7 of 12"},
      {"<color=red>red</color> and <COLOR=\"#0f0\">green</COLOR>", "red and green"},
      {"1 < 2 and 3 > 2", "1 < 2 and 3 > 2"},
      {"a <b unclosed", "a <b unclosed"},
      {"</b>stray close", "</b>stray close"},
      {"<color=#12>bad colour</color>", "<color=#12>bad colour</color>"},
      {"<color=nope>x</color>", "<color=nope>x</color>"},
      {"<size=0>x</size>", "<size=0>x</size>"},
      {"<unknown>x", "<unknown>x"},
      {"<<b>>", "<>"},
      {"<b>open to the end", "open to the end"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RichText::Strip(c.text), c.plain);
  }
}

TEST(UiRichTextTest, RunsCarryTheirStyle) {
  const Color base{0.1f, 0.2f, 0.3f, 1};
  // Each change of style starts a run, and a closing tag returns to the style outside it: "c" is
  // bold and keeps the colour of "b", while "d" is back to the base colour. The alpha 80 in hex is
  // 128 of 255.
  auto runs = RichText::Parse("a<color=#FF000080>b<b>c</b></color><size=30>d</size>e", base, 14);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[0].color, base);
  EXPECT_EQ(runs[1].text, "b");
  EXPECT_EQ(runs[1].color, (Color{1, 0, 0, 128.0f / 255}));
  EXPECT_FALSE(runs[1].bold);
  EXPECT_EQ(runs[2].text, "c");
  EXPECT_TRUE(runs[2].bold);
  EXPECT_EQ(runs[2].color, runs[1].color);
  EXPECT_EQ(runs[3].text, "d");
  EXPECT_EQ(runs[3].size, 30);
  EXPECT_EQ(runs[3].color, base);
  EXPECT_EQ(runs[4].text, "e");
  EXPECT_EQ(runs[4].size, 14);

  // The empty bold pair adds no text and the unknown tag is kept as text, so nothing here splits
  // the run.
  runs = RichText::Parse("x<b></b>y<q>z", base, 14);
  ASSERT_EQ(runs.size(), 1u) << "text of one style stays one run";
  EXPECT_EQ(runs[0].text, "xy<q>z");
}

// Short forms double each digit: F80 reads as FF8800, and 88 in hex is 136. Without alpha digits
// the colour is opaque, and names are matched in any case.
TEST(UiRichTextTest, ColourValues) {
  struct Case {
    const char* value;
    bool ok;
    Color color;
  } cases[] = {
      {"#FF8000", true, {1, 128.0f / 255, 0, 1}},
      {"#ff800040", true, {1, 128.0f / 255, 0, 64.0f / 255}},
      {"#F80", true, {1, 136.0f / 255, 0, 1}},
      {"#F808", true, {1, 136.0f / 255, 0, 136.0f / 255}},
      {"white", true, {1, 1, 1, 1}},
      {"Navy", true, {0, 0, 128.0f / 255, 1}},
      {"#GG0000", false, {}},
      {"#12345", false, {}},
      {"", false, {}},
      {"rgb(1,2,3)", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Color got;
    EXPECT_EQ(RichText::ParseColor(c.value, got), c.ok);
    // After a refusal the colour is not looked at, so nothing is promised about its content.
    if (c.ok) {
      EXPECT_EQ(got, c.color);
    }
  }
}

class UiTextTest : public UiWorldTest {};

TEST_F(UiTextTest, LabelKeepsItsMarkupAndOffersThePlainText) {
  auto* label = MakeRect("label", MakeCanvas()->transform(), {100, 20})->gameObject()->AddComponent<Text>();
  label->SetText("<color=#FF0000FF>3</color>/10");
  EXPECT_EQ(label->text(), "<color=#FF0000FF>3</color>/10");
  EXPECT_EQ(label->PlainText(), "3/10");
  // One run for the coloured "3" and one for "/10".
  ASSERT_EQ(label->Runs().size(), 2u);
  label->SetSupportRichText(false);
  EXPECT_EQ(label->PlainText(), "<color=#FF0000FF>3</color>/10");
  ASSERT_EQ(label->Runs().size(), 1u);
  // With rich text off the tag is plain characters, so the label's own colour applies to the whole
  // string.
  EXPECT_EQ(label->Runs()[0].color, label->color());
}

}  // namespace
}  // namespace engine::uitest
