#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/fonts.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_clusters.h"
#include "engine/render/text_layouter.h"
#include "engine/render/text_raster.h"
#include "support/test_runtime.h"

namespace {

using engine::FallbackFaces;
using engine::Font;
using engine::Fonts;

// Where the fonts of the project's setup lie on Debian, for setting text with SDL_ttf alone.
constexpr const char* kDejaVuFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kAndikaFile = "/usr/share/fonts/truetype/andika/Andika-Regular.ttf";
constexpr const char* kCjkFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr int kSize = 40;
constexpr SDL_Color kBlue{0, 0, 255, 255};

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  const std::uint8_t* At(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
  // This picture's columns [left, left + columns) against `other` placed `down` rows lower.
  bool SameAs(const Pixels& other, int left, int down) const {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < other.width && left + x < width; ++x) {
        int oy = y - down;
        std::uint8_t clear[4] = {0, 0, 0, 0};
        const std::uint8_t* theirs = oy >= 0 && oy < other.height ? other.At(x, oy) : clear;
        if (At(left + x, y)[3] == 0 && theirs[3] == 0) continue;
        if (!std::equal(theirs, theirs + 4, At(left + x, y))) return false;
      }
    return true;
  }
  bool operator==(const Pixels&) const = default;
};

// The surface's pixels as RGBA bytes; the surface is freed. Empty for none.
Pixels Taken(SDL_Surface* surface) {
  Pixels pixels;
  if (!surface) return pixels;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  pixels.width = rgba->w;
  pixels.height = rgba->h;
  const auto* rows = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y)
    pixels.rgba.insert(pixels.rgba.end(), rows + y * rgba->pitch, rows + y * rgba->pitch + rgba->w * 4);
  SDL_FreeSurface(rgba);
  return pixels;
}

Pixels Drawn(const Font& font, const std::string& text, SDL_Color ink = kBlue) {
  return Taken(font.Render(text, kSize, ink));
}

class FontFallbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(andika_ && dejavu_ && emoji_) << "scripts/setup installs these fonts";
    ASSERT_TRUE(emoji_->hasOnlyBitmapStrikes());
  }

  testing_support::TestRuntime test_;
  std::shared_ptr<Font> andika_ = Fonts::Get("Andika");
  std::shared_ptr<Font> dejavu_ = Fonts::Get(Fonts::kFallbackFamily);
  std::shared_ptr<Font> emoji_ = Fonts::Get(Fonts::kEmojiFamily);
};

TEST_F(FontFallbackTest, PlainTextIsMeasuredAndDrawnExactlyAsSdlTtfAloneSetsIt) {
  struct Case {
    const char* file;
    int faceIndex;
    const char* text;
  } cases[] = {
      {kDejaVuFile, 0, "Quarter past seven, 7:15 — Viertel nach sieben"},
      {kAndikaFile, 0, "Mia, Léonard-Alexandre (5)"},
      {kCjkFile, 0, "さくら、ゆうと"},
  };
  ASSERT_FALSE(Fonts::Fallbacks().text.empty());  // every fallback there, none of them used
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    std::shared_ptr<Font> font = Font::Open(c.file, c.faceIndex, "plain", &error);
    ASSERT_NE(font, nullptr) << error;
    for (int size : {13, 16, kSize}) {  // 16 is the size each face is opened and probed at
      TTF_Font* alone = TTF_OpenFontIndex(c.file, size, c.faceIndex);
      ASSERT_NE(alone, nullptr);
      int width = 0, height = 0;
      TTF_SizeUTF8(alone, c.text, &width, &height);
      EXPECT_EQ(font->MeasureWidth(c.text, size), width) << size;
      EXPECT_EQ(Taken(font->Render(c.text, size, kBlue)),
                Taken(TTF_RenderUTF8_Blended(alone, c.text, kBlue)))
          << size;
      TTF_CloseFont(alone);
    }
  }
}

TEST_F(FontFallbackTest, ACharacterTheFontLacksIsSetFromTheNextFaceOnTheSameBaseline) {
  ASSERT_FALSE(andika_->HasGlyph(U'☃'));
  ASSERT_TRUE(dejavu_->HasGlyph(U'☃'));
  Fonts::UseFallbacks({.text = {dejavu_}, .emoji = nullptr});
  const int before = andika_->MeasureWidth("Snow ", kSize);
  EXPECT_EQ(andika_->MeasureWidth("Snow ☃", kSize), before + dejavu_->MeasureWidth("☃", kSize));
  Pixels mixed = Drawn(*andika_, "Snow ☃");
  Pixels latin = Drawn(*andika_, "Snow ");
  EXPECT_EQ(mixed.height, latin.height) << "as tall as the text's own line";
  EXPECT_TRUE(mixed.SameAs(latin, 0, 0));
  int down = andika_->Ascent(kSize) - dejavu_->Ascent(kSize);
  EXPECT_TRUE(mixed.SameAs(Drawn(*dejavu_, "☃"), before, down));
}

TEST_F(FontFallbackTest, AnEmojiIsDrawnInItsOwnColoursScaledOntoTheLineWhereItIsMeasured) {
  Fonts::UseFallbacks({.text = {dejavu_}, .emoji = emoji_});
  engine::TextLayoutSettings settings;
  settings.font = andika_.get();
  settings.fontSize = kSize;
  settings.size = {1000, 200};
  settings.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  settings.color = {0, 0, 1, 1};
  engine::TextLayout layout = engine::TextLayouter::Layout({{"Mia 🦄", {}, {}}}, settings);
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.lines[0].pieces.size(), 2u);
  const engine::LaidOutPiece& unicorn = layout.lines[0].pieces[1];
  // The strike is 128 px high and 136 wide; scaled so that its height is the text's size.
  EXPECT_EQ(unicorn.width, std::lround(136.0 * kSize / 128.0));
  EXPECT_EQ(layout.lines[0].width, unicorn.x + unicorn.width);
  std::shared_ptr<engine::Texture> texture = engine::TextRaster::Render(layout, *andika_, false);
  ASSERT_NE(texture, nullptr);
  Pixels drawn = Taken(SDL_DuplicateSurface(texture->surface()));

  int coloured = 0, inked = 0, inkBlue = 0;
  int left = drawn.width, right = -1, top = drawn.height, bottom = -1;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = static_cast<int>(unicorn.x); x < drawn.width; ++x) {
      const std::uint8_t* p = drawn.At(x, y);
      if (p[3] < 128) continue;
      ++inked;
      if (p[0] > 60 || p[1] > 60) ++coloured;
      if (p[0] < 40 && p[1] < 40 && p[2] > 150) ++inkBlue;  // a box would be in the text's blue
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  EXPECT_GT(coloured, unicorn.width * kSize / 4);
  EXPECT_EQ(inkBlue, 0);
  EXPECT_GT(inked, 0);
  EXPECT_GE(left, unicorn.x - 1);
  EXPECT_LE(right, unicorn.x + unicorn.width);
  // The picture has a margin of its own in its box.
  EXPECT_GE(right - left, unicorn.width * 0.75f) << "as wide as it was measured";
  // On the baseline: no higher than the line's ascent, no lower than its descent.
  int baseline = andika_->Ascent(kSize);
  EXPECT_GE(top, 0);
  EXPECT_GT(bottom, baseline);
  EXPECT_LE(bottom, baseline + std::lround(27.0 * kSize / 128.0) + 1);
  // Its colours are its own, whatever the text's.
  Pixels blue = Drawn(*andika_, "🦄", kBlue);
  EXPECT_EQ(Drawn(*andika_, "🦄", SDL_Color{200, 30, 30, 255}), blue);
}

TEST_F(FontFallbackTest, AJoinedTonedOrSelectedEmojiIsOnePictureAndItsJoinersNeverShow) {
  Fonts::UseFallbacks({.text = {dejavu_}, .emoji = emoji_});
  const int one = andika_->MeasureWidth("🦄", kSize);
  struct Case {
    const char* text;
    const char* base;  // drawn differently from the whole, or null
  } cases[] = {
      {"👍🏽", "👍"}, {"👩‍👩‍👧", "👩"}, {"❤️", nullptr}, {"🇯🇵", nullptr}, {"1️⃣", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(andika_->MeasureWidth(c.text, kSize), one);
    Pixels whole = Drawn(*andika_, c.text);
    EXPECT_EQ(whole.width, one);
    if (c.base) {
      EXPECT_NE(whole, Drawn(*andika_, c.base));
    }
  }
  // The selector asks for the emoji of a character the text faces draw plainly.
  EXPECT_NE(andika_->MeasureWidth("❤", kSize), one);
}

TEST_F(FontFallbackTest, WithoutAnEmojiFaceAnEmojiIsLeftOutOrSetPlainNeverAsABox) {
  Fonts::UseFallbacks({.text = {dejavu_}, .emoji = nullptr});
  struct Case {
    const char* text;
    const char* drawnAs;
  } cases[] = {
      {"Mia🦄", "Mia"}, {"Mia👩‍👩‍👧", "Mia"}, {"Mia👍🏽", "Mia"}, {"❤️", "❤"}, {"🦄", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(andika_->MeasureWidth(c.text, kSize), andika_->MeasureWidth(c.drawnAs, kSize));
    EXPECT_EQ(Drawn(*andika_, c.text), Drawn(*andika_, c.drawnAs));
  }
}

TEST(TextClustersTest, MarksJoinersTonesAndFlagHalvesStayWithTheirCharacter) {
  struct Case {
    const char* text;
    std::vector<std::string> clusters;  // an emoji marked with a leading '*'
  } cases[] = {
      {"Mia 🦄", {"M", "i", "a", " ", "*🦄"}},
      {"👩‍👩‍👧🇯🇵🇫", {"*👩‍👩‍👧", "*🇯🇵", "*🇫"}},
      {"👍🏽e\u0301", {"*👍🏽", "e\u0301"}},
      {"❤️❤︎❤", {"*❤️", "❤︎", "❤"}},
      {"1️⃣#さ", {"*1️⃣", "#", "さ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string_view text = c.text;
    std::vector<std::string> found;
    std::size_t previous = 0;
    for (const engine::TextCluster& cluster : engine::TextClusters::Split(text)) {
      std::string piece(text.substr(cluster.begin, cluster.end - cluster.begin));
      found.push_back((cluster.emoji ? "*" : "") + piece);
      EXPECT_EQ(cluster.begin, previous);
      previous = cluster.end;
    }
    EXPECT_EQ(found, c.clusters);
  }
}

TEST(TextClustersTest, ACaretStepsOverAWholeEmojiAndOverOneCodePointOfAnyOtherCharacter) {
  const std::string text = "a👍🏽é👩‍👧";
  std::vector<std::size_t> stops{0};
  while (stops.back() < text.size()) stops.push_back(engine::TextClusters::NextStop(text, stops.back()));
  const std::size_t thumb = 1 + 8, e = thumb + 1, mark = e + 2;
  EXPECT_EQ(stops, (std::vector<std::size_t>{0, 1, thumb, e, mark, text.size()}));
  for (std::size_t i = stops.size() - 1; i > 0; --i)
    EXPECT_EQ(engine::TextClusters::PreviousStop(text, stops[i]), stops[i - 1]) << i;
}

}  // namespace
