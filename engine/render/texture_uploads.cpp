#include "engine/render/texture_uploads.h"

#include <deque>

namespace engine {
namespace {

constexpr std::size_t kPruneAt = 1024;

// Weak, so that asking keeps no picture alive.
std::deque<std::weak_ptr<const Texture>>& Queue() {
  static std::deque<std::weak_ptr<const Texture>> queue;
  return queue;
}

}  // namespace

void TextureUploads::Ask(const std::shared_ptr<const Texture>& texture) {
  if (!texture) return;
  auto& queue = Queue();
  // With no renderer taking them (software, headless) asks of gone pictures are not kept.
  if (queue.size() >= kPruneAt) std::erase_if(queue, [](const auto& ask) { return ask.expired(); });
  queue.push_back(texture);
}

std::shared_ptr<const Texture> TextureUploads::Next() {
  auto& queue = Queue();
  while (!queue.empty()) {
    std::shared_ptr<const Texture> texture = queue.front().lock();
    queue.pop_front();
    if (texture) return texture;
  }
  return nullptr;
}

std::size_t TextureUploads::Waiting() {
  return Queue().size();
}

}  // namespace engine
