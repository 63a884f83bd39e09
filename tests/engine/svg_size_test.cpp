#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/render/svg_size.h"

using engine::ReadSvgSize;
using engine::SvgPixelSize;

namespace {

TEST(SvgSizeTest, ReadsTheRootSizeAsSdlImageWouldDrawIt) {
  struct Case {
    const char* svg;
    std::optional<SvgPixelSize> size;
  };
  const Case cases[] = {
      {R"(<svg width="40" height="20" viewBox="0 0 4 2"></svg>)", SvgPixelSize{40, 20}},
      {R"(<?xml version="1.0"?><!-- width="9" --><svg xmlns="x" height='20.2' width='39.5'>)",
       SvgPixelSize{40, 21}},
      {R"(<svg viewBox="-5 -5 120,60"/>)", SvgPixelSize{120, 60}},
      {R"(<svg width="10mm" height="1in" viewBox="0 0 1 1">)", SvgPixelSize{38, 96}},
      {R"(<svg width="300" viewBox="0 0 100 50">)", SvgPixelSize{300, 50}},
      {R"(<svg stroke-width="3" width="8" height="6">)", SvgPixelSize{8, 6}},
      // Said in ways that need the drawing itself: left to SDL_image.
      {R"(<svg width="100%" height="100%" viewBox="0 0 10 10">)", std::nullopt},
      {R"(<svg width="2em" height="2em">)", std::nullopt},
      {R"(<svg><rect width="5" height="5"/></svg>)", std::nullopt},
      {R"(<svg width="0" height="0">)", std::nullopt},
      {R"(<svg width="1e30" height="5">)", std::nullopt},
      {R"(<html><svg width="4" height="4">)", std::nullopt},
      {R"(<svg width="4" height="4")", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadSvgSize(c.svg), c.size) << c.svg;
}

// Every picture the game ships must keep the size it had when it was rasterised to find out.
TEST(SvgSizeTest, EveryShippedPictureReadsTheSizeSdlImageGivesIt) {
  std::filesystem::path resources =
      std::filesystem::path(HORLUNE_TESTS_SOURCE_DIR).parent_path() / "resources";
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(resources)) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SDL_RWops* source = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* natural = IMG_LoadSVG_RW(source);
    SDL_RWclose(source);
    ASSERT_NE(natural, nullptr) << entry.path();
    std::optional<SvgPixelSize> read = ReadSvgSize(svg);
    EXPECT_EQ(read, (SvgPixelSize{natural->w, natural->h})) << entry.path();
    SDL_FreeSurface(natural);
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
