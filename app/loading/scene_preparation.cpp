#include "app/loading/scene_preparation.h"

#include <algorithm>
#include <utility>

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/sprite.h"
#include "engine/render/sprites.h"
#include "engine/render/texture_uploads.h"
#include "services/shell/scene_art.h"

namespace {

// The overlay hides the scene being left from the frame it is asked in, and that scene is not
// shown again: what of its art the next scene does not open with makes room before that is read.
void LetGoOfTheLeftScenesArt(const std::vector<std::string>& comingArt) {
  std::vector<std::string> leaving = SceneArt::Of(engine::SceneManager::GetActiveScene().name());
  std::erase_if(leaving, [&](const std::string& path) {
    return std::find(comingArt.begin(), comingArt.end(), path) != comingArt.end();
  });
  engine::Sprites::LetGo(leaving);
}

}  // namespace

bool ScenePreparation::TakeIn(std::string_view path) {
  if (!engine::Sprites::LoadAhead(path)) return false;
  // On the renderer before the scene's first frame, which would otherwise upload it.
  if (auto sprite = engine::Sprites::InMemory(path)) engine::TextureUploads::Ask(sprite->texture());
  return true;
}

void ScenePreparation::Prepare(std::string scene, std::vector<std::string> art) {
  LetGoOfTheLeftScenesArt(art);
  // All of it goes to the workers at once, so the pictures get the whole wait.
  engine::Sprites::StartAhead(art);
  scene_ = std::move(scene);
  art_.assign(std::make_move_iterator(art.begin()), std::make_move_iterator(art.end()));
  waited_ = 0.0f;
  // The frame it is asked in already counts, so art in memory holds the overlay no longer than
  // a plain load does.
  Advance();
}

void ScenePreparation::Update() {
  if (!scene_ || engine::Time::frameCount() == lastFrame_) return;
  waited_ += engine::Time::unscaledDeltaTime();
  Advance();
}

bool ScenePreparation::ReadAFew() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const int readsBefore = engine::Sprites::ReadsFromFiles();
  auto readsNow = [&] { return engine::Sprites::ReadsFromFiles() - readsBefore; };
  // Pictures in memory, or with no file, cost nothing and are passed over in the same frame.
  std::deque<std::string> onTheWorker;
  while (!art_.empty() && readsNow() < kMostReadsPerFrame &&
         (readsNow() == 0 || Clock::now() - start < kReadingTime)) {
    std::string path = std::move(art_.front());
    art_.pop_front();
    if (!TakeIn(path)) onTheWorker.push_back(std::move(path));
  }
  for (std::string& path : onTheWorker) art_.push_back(std::move(path));
  return readsNow() == 0;
}

void ScenePreparation::Advance() {
  lastFrame_ = engine::Time::frameCount();
  // The scene is built in a frame that read nothing, so its own frame stays short.
  const bool readNothing = ReadAFew();
  if (!(art_.empty() && readNothing) && waited_ < kLongestWait) return;
  std::string scene = std::move(*scene_);
  scene_.reset();
  art_.clear();
  engine::SceneManager::LoadScene(scene);
}
