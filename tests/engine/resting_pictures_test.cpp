/*
 * Follows textures through their rest. Once Sprites::kRestAfterSeconds pass without use, a texture
 * that an object still holds gives up its pixels until they are needed, while one no object uses
 * is forgotten and read from its file anew. KeepReady exempts a picture from both, and LetGo
 * brings them on at once. The fixture steps time on a headless backend and compares screenshots,
 * bytes and file reads; the last two tests check the copies a renderer keeps for itself.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/platform/resources.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_list_renderer.h"
#include "engine/render/image.h"
#include "engine/render/sprites.h"
#include "engine/render/texture.h"
#include "engine/render/texture_uploads.h"
#include "support/software_canvas.h"
#include "support/texture_pattern.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"
#include "ui_test_scene.h"

using engine::DrawListRenderer;
using engine::Sprites;
using engine::Texture;
using testing_support::Compare;
using testing_support::PatternTexture;
using testing_support::SoftwareCanvas;
using testing_support::TextureBytes;

namespace {

constexpr int kScreen = 96;
constexpr float kPastRest = static_cast<float>(Sprites::kRestAfterSeconds) + 1.0f;

// Art from both kinds of file the sprite store reads, shown by a window-like backend: a frame
// every step, and a frame that would draw what the screen shows is skipped.
class RestingPicturesTest : public ::testing::Test {
 protected:
  RestingPicturesTest()
      : backend_(engine::HeadlessBackend::Install(test_.runtime(), {kScreen, kScreen, true, true})) {
    // Neither copy_file nor IMG_SavePNG makes missing folders, so this comes first.
    std::filesystem::create_directories(resources_.path() / "Art");
    std::filesystem::copy_file(ui_test::FixturesRoot() / "Shapes" / "half_green.svg",
                               resources_.path() / "Art" / "vector.svg");
    IMG_SavePNG(PatternTexture(24, 10)->surface(),
                (resources_.path() / "Art" / "bitmap.png").c_str());
    engine::Resources::SetRoot(resources_.path());
    canvas_ = ui_test::MakeCanvas("Canvas");
  }

  engine::Image* Show(const char* path) {
    engine::Image* image = ui_test::MakeImage(path, &canvas_->gameObject(), {0.1f, 0.1f},
                                              {0.9f, 0.9f}, engine::Color{1, 1, 1, 1});
    image->SetSprite(Sprites::Load(path));
    return image;
  }

  // The screen as it is now, read back from the screenshot file.
  SDL_Surface* Screenshot() {
    // A new number for each shot keeps an earlier file from being read in its place.
    std::filesystem::path file = shots_.path() / ("shot" + std::to_string(++shots_taken_) + ".png");
    EXPECT_TRUE(backend_.SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    // Brings shots to one pixel format, whatever the PNG loads as, so that two can be compared.
    // The caller frees the result.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return shot;
  }

  static constexpr const char* kArt[] = {"Art/vector", "Art/bitmap"};

  // Stays above backend_: members are initialised in this order, and the backend is installed into
  // this runtime.
  testing_support::TestRuntime test_;
  testing_support::TempFolder resources_;
  testing_support::TempFolder shots_;
  engine::HeadlessBackend& backend_;
  engine::Canvas* canvas_ = nullptr;
  int shots_taken_ = 0;
};

TEST_F(RestingPicturesTest, AHiddenPictureRestsAndIsDrawnTheSameWhenShownAgain) {
  for (const char* path : kArt) {
    engine::Image* image = Show(path);
    test_.Step();
    SDL_Surface* before = Screenshot();
    const std::shared_ptr<const Texture> texture = image->sprite()->texture();

    image->gameObject().SetActive(false);
    // The two waits end half a second before and half a second after the limit, so they catch a
    // rest that comes too early as well as one that never comes.
    test_.StepSeconds(static_cast<float>(Sprites::kRestAfterSeconds) - 0.5f);
    EXPECT_FALSE(texture->resting()) << path << ": hidden for less than the rest";
    test_.StepSeconds(1.0f);
    EXPECT_TRUE(texture->resting()) << path;
    EXPECT_FALSE(texture->HoldsPixels()) << path;

    image->gameObject().SetActive(true);
    test_.Step();
    EXPECT_FALSE(texture->resting()) << path;
    SDL_Surface* after = Screenshot();
    EXPECT_EQ(Compare(before, after, 0).largest, 0) << path;
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
    // Takes this picture out of the scene, or it would still be there in the screenshots of the
    // next one.
    engine::GameObject::Destroy(&image->gameObject());
    test_.Step();
  }
}

TEST_F(RestingPicturesTest, APictureOnTheScreenStaysAwakeThoughNoFrameIsDrawnAgain) {
  engine::Image* image = Show("Art/vector");
  test_.Step();
  const int presented = backend_.framesPresented();
  // What the screen still shows has to count as shown. If only newly drawn frames counted, a still
  // screen would put its own picture to rest.
  test_.StepSeconds(3 * kPastRest);
  EXPECT_EQ(backend_.framesPresented(), presented) << "a still screen is not drawn again";
  EXPECT_FALSE(image->sprite()->texture()->resting());
  EXPECT_TRUE(image->sprite()->texture()->HoldsPixels()) << "software draws from them";
}

TEST_F(RestingPicturesTest, APictureNoObjectUsesIsForgottenAndReadAgainTheSame) {
  for (const char* path : kArt) {
    std::shared_ptr<const Texture> loaded = Sprites::Load(path)->texture();
    const std::vector<Uint8> original = TextureBytes(*loaded);
    // Watches the texture without keeping it alive. The test's own strong pointer has to go on the
    // next line, or the texture could not expire.
    std::weak_ptr<const Texture> kept = loaded;
    loaded.reset();
    test_.StepSeconds(static_cast<float>(Sprites::kRestAfterSeconds) - 0.5f);
    EXPECT_FALSE(kept.expired()) << path << ": made too lately to go";
    test_.StepSeconds(1.0f);
    EXPECT_TRUE(kept.expired()) << path;

    const int reads = Sprites::ReadsFromFiles();
    auto again = Sprites::Load(path);
    ASSERT_NE(again, nullptr) << path;
    EXPECT_EQ(Sprites::ReadsFromFiles(), reads + 1) << path;
    EXPECT_EQ(TextureBytes(*again->texture()), original) << path;
  }
}

TEST_F(RestingPicturesTest, APictureKeptReadyNeitherRestsNorIsForgotten) {
  Sprites::KeepReady({"Art/bitmap"});
  engine::Image* image = Show("Art/bitmap");
  const std::shared_ptr<const Texture> shown = image->sprite()->texture();
  image->gameObject().SetActive(false);
  // The contrast to the kept picture: no object uses it and it is not on the list, so it goes
  // during the same wait.
  std::weak_ptr<const Texture> unused = Sprites::Load("Art/vector")->texture();
  test_.StepSeconds(3 * kPastRest);
  EXPECT_FALSE(shown->resting());
  EXPECT_TRUE(shown->HoldsPixels());
  EXPECT_TRUE(unused.expired()) << "only what is kept ready stays";

  engine::GameObject::Destroy(&image->gameObject());
  std::weak_ptr<const Texture> kept = shown;
  test_.StepSeconds(3 * kPastRest);
  const int reads = Sprites::ReadsFromFiles();
  // The same texture comes back and the read count stays put, so the store kept its entry after
  // the last object was gone.
  EXPECT_EQ(Sprites::Load("Art/bitmap")->texture(), kept.lock()) << "no object uses it now";
  EXPECT_EQ(Sprites::ReadsFromFiles(), reads);
}

TEST_F(RestingPicturesTest, PicturesLetGoRestWhileUsedAndAreForgottenOtherwiseAtOnce) {
  Sprites::KeepReady({"Art/bitmap"});
  engine::Image* used = Show("Art/vector");
  engine::Image* ready = Show("Art/bitmap");
  test_.Step();
  const std::shared_ptr<const Texture> usedTexture = used->sprite()->texture();
  engine::GameObject::Destroy(&used->gameObject());
  // A second object takes over the same picture before the step, so the texture stays in use
  // although the first object is destroyed.
  engine::Image* stillUsed = Show("Art/vector");
  std::weak_ptr<const Texture> readyTexture = ready->sprite()->texture();
  engine::GameObject::Destroy(&ready->gameObject());
  test_.Step();

  // Three cases in one call: a picture in use rests at once, even on the screen; one kept ready
  // stays though its object is gone; a name that was never loaded does no harm.
  Sprites::LetGo({"Art/vector", "Art/bitmap", "Art/never-loaded"});
  EXPECT_TRUE(usedTexture->resting()) << "an object still uses it";
  EXPECT_FALSE(usedTexture->HoldsPixels());
  EXPECT_FALSE(readyTexture.expired()) << "kept ready";

  stillUsed->gameObject().SetActive(false);
  test_.StepSeconds(kPastRest);
  ASSERT_TRUE(usedTexture->resting());
  const int readsBeforeWaking = Sprites::ReadsFromFiles();
  // Waking makes the pixels again from the file, which is why the read count rises by one although
  // the texture object stays the same.
  EXPECT_TRUE(Sprites::LoadAhead("Art/vector"));
  EXPECT_FALSE(usedTexture->resting()) << "wanted again ahead of its use";
  EXPECT_TRUE(usedTexture->HoldsPixels());
  EXPECT_EQ(Sprites::ReadsFromFiles(), readsBeforeWaking + 1) << "made again: a read";
  // The picture is still hidden and its last showing is long past. Were the rest counted from
  // then, this step would put it straight back.
  test_.Step();
  EXPECT_FALSE(usedTexture->resting()) << "its rest starts anew";

  engine::GameObject::Destroy(&stillUsed->gameObject());
  test_.Step();
  std::weak_ptr<const Texture> unused = usedTexture;
  // The test still holds usedTexture, but such a pointer is no use by an object, so the store
  // forgets the picture and the next Load reads the file.
  Sprites::LetGo({"Art/vector"});
  const int reads = Sprites::ReadsFromFiles();
  ASSERT_NE(Sprites::Load("Art/vector"), nullptr);
  EXPECT_EQ(Sprites::ReadsFromFiles(), reads + 1) << "no object used it: it was forgotten";
}

// The texture drawn once at its own size, on a plain background.
engine::DrawList Showing(std::shared_ptr<const Texture> texture) {
  engine::DrawList list;
  list.Clear(engine::Color{0.1f, 0.3f, 0.5f, 1.0f});
  // Without a texture the frame is the bare background, which lets a renderer draw while the
  // texture is out of sight.
  if (!texture) return list;
  engine::DrawQuad quad;
  const auto width = static_cast<float>(texture->width());
  const auto height = static_cast<float>(texture->height());
  // Starts 8 pixels in from both edges: a texture of 20 by 20 covers 8 to 28 each way.
  quad.corners = {engine::Vec2{8, 8}, engine::Vec2{8, 8 + height},
                  engine::Vec2{8 + width, 8 + height}, engine::Vec2{8 + width, 8}};
  quad.texture = std::move(texture);
  list.Add(std::move(quad));
  return list;
}

// Pixels that can be made again, counting how often they are.
std::shared_ptr<Texture> Remakeable(int side, int& remakes) {
  // The first pixels are not counted, only those made by the callback. It holds the counter by
  // reference, so the counter must outlive the texture.
  std::shared_ptr<Texture> texture = PatternTexture(side, side);
  texture->SetRemake([side, &remakes] {
    ++remakes;
    return PatternTexture(side, side);
  });
  return texture;
}

// A stand-in for a GPU: a software renderer told to let the pixels go, as a GPU's drawer does.
SoftwareCanvas GpuLike() {
  return SoftwareCanvas(kScreen, kScreen, DrawListRenderer::Copies::Stretched,
                        DrawListRenderer::Pixels::LetGoOnUpload);
}

TEST(RestingTexturesTest, AGpuDropsTheCopyOfARestingTextureAndUploadsItAgainTheSame) {
  int remakes = 0;
  std::shared_ptr<Texture> texture = Remakeable(20, remakes);
  SoftwareCanvas gpu = GpuLike();
  // Uploads the original pixels and lets them go, so the next renderer to need them has to have
  // them made again: the count of 1 below.
  ASSERT_TRUE(gpu.Draw(Showing(texture)));
  SoftwareCanvas first = GpuLike();
  ASSERT_TRUE(first.Draw(Showing(texture)));
  ASSERT_EQ(remakes, 1) << "the second renderer made its own copy from the file";

  ASSERT_TRUE(gpu.Draw(Showing(texture)));
  EXPECT_EQ(remakes, 1) << "an awake texture keeps its copy";
  texture->Rest();
  // The frame without the texture is where the renderer can drop its copy. Drawing the texture
  // after that needs a new upload, and so a second remake.
  ASSERT_TRUE(gpu.Draw(Showing(nullptr)));
  texture->MarkShown(1.0);
  ASSERT_TRUE(gpu.Draw(Showing(texture)));
  EXPECT_EQ(remakes, 2) << "its copy went while it rested";
  EXPECT_EQ(Compare(first.surface(), gpu.surface(), 0).largest, 0);
}

TEST(RestingTexturesTest, ATextureThatRestsBeforeItsUploadAheadIsPassedOver) {
  // The queue is shared by the whole process, so requests left by other tests are taken out before
  // Waiting is checked.
  while (engine::TextureUploads::Next()) {
  }
  int remakes = 0;
  std::shared_ptr<Texture> texture = Remakeable(12, remakes);
  texture->Rest();
  engine::TextureUploads::Ask(texture);
  SoftwareCanvas gpu = GpuLike();
  // Drawing a frame works off the queue. The resting texture leaves it without being uploaded,
  // since an upload would have needed its pixels.
  ASSERT_TRUE(gpu.Draw(Showing(nullptr)));
  EXPECT_EQ(engine::TextureUploads::Waiting(), 0u);
  EXPECT_EQ(remakes, 0) << "nothing was made again to be uploaded";
}

}  // namespace
