#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/resources.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_list_renderer.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "engine/render/texture_uploads.h"
#include "support/log_capture.h"
#include "support/software_canvas.h"
#include "support/texture_pattern.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"
#include "ui_test_scene.h"

using engine::DrawListRenderer;
using engine::Texture;
using testing_support::Compare;
using testing_support::PatternTexture;
using testing_support::SoftwareCanvas;
using testing_support::TextureBytes;

namespace {

constexpr int kScreen = 96;

// The texture drawn once at its own size, on a plain background.
engine::DrawList Showing(std::shared_ptr<const Texture> texture) {
  engine::DrawList list;
  list.Clear(engine::Color{0.1f, 0.3f, 0.5f, 1.0f});
  engine::DrawQuad quad;
  const auto width = static_cast<float>(texture->width());
  const auto height = static_cast<float>(texture->height());
  quad.corners = {engine::Vec2{8, 8}, engine::Vec2{8, 8 + height},
                  engine::Vec2{8 + width, 8 + height}, engine::Vec2{8 + width, 8}};
  quad.texture = std::move(texture);
  list.Add(std::move(quad));
  return list;
}

// A stand-in for a GPU: a software renderer told to let the pixels go, as a GPU's drawer does.
SoftwareCanvas GpuLike() {
  return SoftwareCanvas(kScreen, kScreen, DrawListRenderer::Copies::Stretched,
                        DrawListRenderer::Pixels::LetGoOnUpload);
}

// Art from both kinds of file the sprite store reads, in a resources folder of the test's own.
class UploadedPixelsTest : public ::testing::Test {
 protected:
  UploadedPixelsTest() {
    std::filesystem::create_directories(resources_.path() / "Art");
    std::filesystem::copy_file(ui_test::FixturesRoot() / "Shapes" / "half_green.svg",
                               resources_.path() / "Art" / "vector.svg");
    std::shared_ptr<Texture> bitmap = PatternTexture(24, 10);
    IMG_SavePNG(bitmap->surface(), (resources_.path() / "Art" / "bitmap.png").c_str());
    engine::Resources::SetRoot(resources_.path());
  }

  static constexpr const char* kArt[] = {"Art/vector", "Art/bitmap"};

  testing_support::TestRuntime run_;
  testing_support::TempFolder resources_;
};

TEST_F(UploadedPixelsTest, AGpuLetsTheArtsPixelsGoOnceUploadedAndSoftwareKeepsThem) {
  for (const char* path : kArt) {
    auto sprite = engine::Sprites::Load(path);
    ASSERT_NE(sprite, nullptr) << path;
    SoftwareCanvas software(kScreen, kScreen);
    SoftwareCanvas gpu = GpuLike();

    ASSERT_TRUE(software.Draw(Showing(sprite->texture()))) << path;
    EXPECT_TRUE(sprite->texture()->HoldsPixels()) << path << ": software copies are made from them";
    ASSERT_TRUE(gpu.Draw(Showing(sprite->texture()))) << path;
    EXPECT_FALSE(sprite->texture()->HoldsPixels()) << path << ": the GPU has its own copy";
  }
}

TEST_F(UploadedPixelsTest, PixelsWithNowhereToComeBackFromAreKept) {
  std::shared_ptr<Texture> drawn = PatternTexture(20, 12);
  SoftwareCanvas gpu = GpuLike();
  ASSERT_TRUE(gpu.Draw(Showing(drawn)));
  EXPECT_TRUE(drawn->HoldsPixels());
}

// A second renderer, or one made anew, uploads again from pixels made again from the file.
TEST_F(UploadedPixelsTest, ArtUploadedAgainAfterItsPixelsWentIsTheSame) {
  for (const char* path : kArt) {
    auto sprite = engine::Sprites::Load(path);
    ASSERT_NE(sprite, nullptr) << path;
    const std::vector<Uint8> original = TextureBytes(*sprite->texture());
    SoftwareCanvas first = GpuLike();
    ASSERT_TRUE(first.Draw(Showing(sprite->texture()))) << path;
    ASSERT_FALSE(sprite->texture()->HoldsPixels()) << path;

    SoftwareCanvas second = GpuLike();
    ASSERT_TRUE(second.Draw(Showing(sprite->texture()))) << path;
    EXPECT_EQ(Compare(first.surface(), second.surface(), 0).largest, 0) << path;
    SoftwareCanvas software(kScreen, kScreen);
    ASSERT_TRUE(software.Draw(Showing(sprite->texture()))) << path;
    EXPECT_EQ(Compare(first.surface(), software.surface(), 0).largest, 0) << path;
    EXPECT_EQ(TextureBytes(*sprite->texture()), original) << path;
  }
}

TEST_F(UploadedPixelsTest, PixelsThatCannotBeMadeAgainComeBackTransparentWithAWarning) {
  auto sprite = engine::Sprites::Load("Art/vector");
  ASSERT_NE(sprite, nullptr);
  SoftwareCanvas gpu = GpuLike();
  ASSERT_TRUE(gpu.Draw(Showing(sprite->texture())));
  std::filesystem::remove(resources_.path() / "Art" / "vector.svg");

  testing_support::LogCapture log;
  const std::vector<Uint8> remade = TextureBytes(*sprite->texture());
  ASSERT_EQ(remade.size(), static_cast<std::size_t>(sprite->texture()->width()) *
                               sprite->texture()->height() * 4);
  EXPECT_EQ(remade, std::vector<Uint8>(remade.size(), 0));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot make its"));
}

TEST_F(UploadedPixelsTest, ReleasedArtGoesWithItsLastUserAndIsReadAgainWhenLoaded) {
  std::filesystem::create_directories(resources_.path() / "Artwork");
  std::filesystem::copy_file(resources_.path() / "Art" / "vector.svg",
                             resources_.path() / "Artwork" / "vector.svg");
  auto user = engine::Sprites::Load("Art/vector");
  ASSERT_NE(user, nullptr);
  std::weak_ptr<const Texture> released = user->texture();
  std::weak_ptr<const Texture> bitmap = engine::Sprites::Load("Art/bitmap")->texture();
  std::weak_ptr<const Texture> kept = engine::Sprites::Load("Artwork/vector")->texture();

  engine::Sprites::Release("Art/");
  EXPECT_FALSE(released.expired()) << "still drawn by its user";
  EXPECT_TRUE(bitmap.expired());
  user.reset();
  EXPECT_TRUE(released.expired());

  int reads = engine::Sprites::ReadsFromFiles();
  ASSERT_NE(engine::Sprites::Load("Artwork/vector"), nullptr);
  EXPECT_EQ(engine::Sprites::ReadsFromFiles(), reads) << "another folder stays in memory";
  EXPECT_FALSE(kept.expired());
  ASSERT_NE(engine::Sprites::Load("Art/vector"), nullptr);
  EXPECT_EQ(engine::Sprites::ReadsFromFiles(), reads + 1);
}

// PNG bytes as a download brings them.
std::string PngBytes(const Texture& texture) {
  testing_support::TempFolder folder;
  std::filesystem::path file = folder.path() / "icon.png";
  IMG_SavePNG(texture.surface(), file.c_str());
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(TextureFromPngBytes, DecodesAPngAndRefusesAnythingElse) {
  std::shared_ptr<Texture> original = PatternTexture(33, 17);
  std::string png = PngBytes(*original);
  std::shared_ptr<Texture> decoded = Texture::FromPngBytes(png);
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->width(), 33);
  EXPECT_EQ(decoded->height(), 17);
  EXPECT_EQ(TextureBytes(*decoded), TextureBytes(*original));

  const struct {
    const char* what;
    std::string bytes;
  } refused[] = {
      {"nothing", ""},
      {"a PNG cut short", png.substr(0, png.size() / 2)},
      {"only the signature", png.substr(0, 8)},
      {"another format", "GIF89a\x01\x00\x01\x00"},
      {"text", "<svg xmlns='http://www.w3.org/2000/svg'/>"},
  };
  for (const auto& r : refused) EXPECT_EQ(Texture::FromPngBytes(r.bytes), nullptr) << r.what;
}

// Pixels that can be made again, so that an upload shows as pixels let go.
std::shared_ptr<Texture> Remakeable(int side) {
  std::shared_ptr<Texture> texture = PatternTexture(side, side);
  texture->SetRemake([side] { return PatternTexture(side, side); });
  return texture;
}

void ForgetAskedUploads() {
  while (engine::TextureUploads::Next()) {
  }
}

int Uploaded(const std::vector<std::shared_ptr<Texture>>& textures) {
  return static_cast<int>(std::count_if(textures.begin(), textures.end(),
                                        [](const auto& t) { return !t->HoldsPixels(); }));
}

TEST(TextureUploadsTest, AGpuUploadsAskedTexturesAFewAfterEachFrame) {
  ForgetAskedUploads();
  std::vector<std::shared_ptr<Texture>> textures;
  for (int i = 0; i < 10; ++i) textures.push_back(Remakeable(8 + i));
  for (const auto& texture : textures) engine::TextureUploads::Ask(texture);
  SoftwareCanvas gpu = GpuLike();
  engine::DrawList empty;
  empty.Clear(engine::Color{0, 0, 0, 1});
  ASSERT_TRUE(gpu.Draw(empty));
  // Never more than a few in one frame; a slow machine may stop sooner, at its time budget.
  EXPECT_GE(Uploaded(textures), 1);
  EXPECT_LE(Uploaded(textures), DrawListRenderer::kMostUploadsPerFrame);
  for (int frame = 0; frame < 10 && Uploaded(textures) < 10; ++frame) ASSERT_TRUE(gpu.Draw(empty));
  EXPECT_EQ(Uploaded(textures), 10);
  EXPECT_EQ(engine::TextureUploads::Waiting(), 0u);
}

TEST(TextureUploadsTest, SoftwareTakesNoneAndAGoneTextureIsPassedOver) {
  ForgetAskedUploads();
  auto kept = Remakeable(8);
  {
    auto gone = Remakeable(9);
    engine::TextureUploads::Ask(gone);
  }
  engine::TextureUploads::Ask(kept);
  SoftwareCanvas software(kScreen, kScreen);
  engine::DrawList empty;
  empty.Clear(engine::Color{0, 0, 0, 1});
  ASSERT_TRUE(software.Draw(empty));
  EXPECT_TRUE(kept->HoldsPixels());
  EXPECT_EQ(engine::TextureUploads::Waiting(), 2u);
  EXPECT_EQ(engine::TextureUploads::Next(), kept);
  EXPECT_EQ(engine::TextureUploads::Next(), nullptr);
}

}  // namespace
