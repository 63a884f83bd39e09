#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/fonts.h"
#include "engine/render/rich_text.h"
#include "engine/render/text_layouter.h"
#include "engine/render/text_raster.h"
#include "support/test_runtime.h"

namespace {

using engine::Font;

constexpr const char* kTestFamily = "DejaVu Sans";
constexpr const char* kSample = "Quarter past seven, 7:15 — Viertel nach sieben";

// What a face gives at one size: its metrics and the pixels of the sample.
struct Setting {
  int width = 0;
  int lineHeight = 0;
  int ascent = 0;
  int pixelsWide = 0;
  int pixelsHigh = 0;
  std::vector<std::uint8_t> pixels;

  bool operator==(const Setting&) const = default;
};

constexpr SDL_Color kInk{40, 20, 90, 255};

// The surface's pixels into `setting`; the surface is freed.
void TakePixels(SDL_Surface* glyphs, Setting& setting) {
  if (!glyphs) return;
  setting.pixelsWide = glyphs->w;
  setting.pixelsHigh = glyphs->h;
  const auto* rows = static_cast<const std::uint8_t*>(glyphs->pixels);
  for (int y = 0; y < glyphs->h; ++y)
    setting.pixels.insert(setting.pixels.end(), rows + y * glyphs->pitch,
                          rows + y * glyphs->pitch + glyphs->w * glyphs->format->BytesPerPixel);
  SDL_FreeSurface(glyphs);
}

Setting SetAt(const Font& font, int size, const char* text = kSample) {
  Setting setting;
  setting.width = font.MeasureWidth(text, size);
  setting.lineHeight = font.LineHeight(size);
  setting.ascent = font.Ascent(size);
  TakePixels(font.Render(text, size, kInk), setting);
  return setting;
}

// The same from SDL_ttf alone, with a face of its own opened at `size`.
Setting SetBySdlTtf(const char* file, int faceIndex, int size, const char* text) {
  Setting setting;
  TTF_Font* face = TTF_OpenFontIndex(file, size, faceIndex);
  if (!face) return setting;
  int height = 0;
  TTF_SizeUTF8(face, text, &setting.width, &height);
  setting.lineHeight = TTF_FontLineSkip(face);
  setting.ascent = TTF_FontAscent(face);
  TakePixels(TTF_RenderUTF8_Blended(face, text, kInk), setting);
  TTF_CloseFont(face);
  return setting;
}

class FontTest : public ::testing::Test {
 protected:
  testing_support::TestRuntime test_;
  std::shared_ptr<Font> font_ = engine::Fonts::Get(kTestFamily);
};

TEST_F(FontTest, ASizeSetsTheSameAfterItsFaceWasClosedAndOpenedAgain) {
  ASSERT_NE(font_, nullptr);
  // Far more sizes than stay open, so every size is closed before it comes round again.
  std::vector<int> sizes;
  for (int size = 6; size <= 6 + 4 * Font::kOpenFaces; ++size) sizes.push_back(size);
  std::vector<Setting> first;
  for (int size : sizes) {
    first.push_back(SetAt(*font_, size));
    ASSERT_FALSE(first.back().pixels.empty()) << size;
    EXPECT_LE(font_->openFaces(), Font::kOpenFaces);
  }
  for (std::size_t i = sizes.size(); i-- > 0;) {
    EXPECT_EQ(SetAt(*font_, sizes[i]), first[i]) << "size " << sizes[i] << " set again";
    EXPECT_LE(font_->openFaces(), Font::kOpenFaces);
  }
  // And a size that stayed open, its glyphs already cached, still sets the same.
  EXPECT_EQ(SetAt(*font_, sizes.front()), first.front());
  EXPECT_EQ(SetAt(*font_, sizes.front()), first.front());
}

TEST_F(FontTest, TheLeastRecentlyUsedSizeMakesRoomForANewOne) {
  ASSERT_NE(font_, nullptr);
  for (int size = 30; size < 30 + Font::kOpenFaces; ++size) font_->LineHeight(size);
  EXPECT_EQ(font_->openFaces(), Font::kOpenFaces);
  font_->MeasureWidth("thirty", 30);
  font_->Ascent(100);
  EXPECT_EQ(font_->openFaces(), Font::kOpenFaces);
  EXPECT_TRUE(font_->IsOpenAt(30));
  EXPECT_FALSE(font_->IsOpenAt(31));
  EXPECT_TRUE(font_->IsOpenAt(32));
  EXPECT_TRUE(font_->IsOpenAt(100));
  // Glyph checks answer from whichever face is open and open nothing more.
  EXPECT_TRUE(font_->HasGlyph('Q'));
  EXPECT_FALSE(font_->HasGlyph(0x10FFFD));
  EXPECT_FALSE(font_->IsOpenAt(31));
  EXPECT_FALSE(font_->IsOpenAt(16));
}

TEST_F(FontTest, FittedTextLaysOutAndRendersTheSameWhateverWasOpenBefore) {
  ASSERT_NE(font_, nullptr);
  engine::TextLayoutSettings settings;
  settings.font = font_.get();
  settings.size = {260, 90};
  settings.bestFit = true;
  settings.minSize = 8;
  settings.maxSize = 80;
  settings.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
  auto spans = engine::RichText::Parse("Set the clock to a quarter past <size=30>seven</size>");
  auto once = engine::TextLayouter::Layout(spans, settings);
  auto drawn = engine::TextRaster::Render(once, *font_, false);
  ASSERT_NE(drawn, nullptr);
  ASSERT_LT(once.fontSize, settings.maxSize - Font::kOpenFaces) << "fitting must try many sizes";
  for (int size = 100; size < 100 + Font::kOpenFaces; ++size) font_->LineHeight(size);
  auto again = engine::TextLayouter::Layout(spans, settings);
  auto redrawn = engine::TextRaster::Render(again, *font_, false);
  ASSERT_NE(redrawn, nullptr);
  EXPECT_EQ(again.fontSize, once.fontSize);
  ASSERT_EQ(again.lines.size(), once.lines.size());
  for (std::size_t i = 0; i < once.lines.size(); ++i) {
    EXPECT_EQ(again.lines[i].text, once.lines[i].text);
    EXPECT_EQ(again.lines[i].width, once.lines[i].width);
    EXPECT_EQ(again.lines[i].height, once.lines[i].height);
  }
  SDL_Surface* a = drawn->surface();
  SDL_Surface* b = redrawn->surface();
  ASSERT_EQ(a->w, b->w);
  ASSERT_EQ(a->h, b->h);
  for (int y = 0; y < a->h; ++y)
    ASSERT_EQ(std::memcmp(static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch,
                          static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch, a->w * 4),
              0)
        << "row " << y;
}

// The CJK font parses 65535 glyphs for every face it opens, so it keeps one and sets it to each
// size in turn, where an ordinary font keeps several sizes ready.
TEST_F(FontTest, AFontOfVeryManyGlyphsKeepsOneFaceAndSetsEachSizeAsSdlTtfAlone) {
  constexpr const char* kCjkFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
  constexpr const char* kWideSample = "七時十五分です、7:15";
  std::shared_ptr<Font> cjk = engine::Fonts::Get("Noto Sans CJK JP");
  ASSERT_TRUE(cjk && font_) << "scripts/setup installs these fonts";
  EXPECT_EQ(font_->openFacesAtMost(), Font::kOpenFaces);
  EXPECT_EQ(cjk->openFacesAtMost(), 1);
  // Back and forth, so that every size is set on a face another size has used.
  for (int size : {30, 12, 48, 12, 30, 31, 30}) {
    Setting set = SetAt(*cjk, size, kWideSample);
    ASSERT_FALSE(set.pixels.empty()) << size;
    EXPECT_EQ(set, SetBySdlTtf(kCjkFile, 0, size, kWideSample)) << "size " << size;
    EXPECT_EQ(cjk->openFaces(), 1);
  }
}

}  // namespace
