#include "engine/render/screen_layers.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/process_local.h"

namespace engine {
namespace {

struct Entry {
  ScreenLayer* layer;
  std::uint64_t raisedAt;
};

struct Registry {
  std::vector<Entry> entries;
  std::uint64_t nextRaise = 1;
};

Registry& TheRegistry() {
  static ProcessLocal<Registry> registry;
  return *registry;
}

}  // namespace

ScreenLayer::~ScreenLayer() {
  ScreenLayers::Remove(this);
}

void ScreenLayers::Add(ScreenLayer* layer) {
  Registry& registry = TheRegistry();
  Remove(layer);
  registry.entries.push_back({layer, registry.nextRaise++});
}

void ScreenLayers::Remove(ScreenLayer* layer) {
  std::erase_if(TheRegistry().entries, [layer](const Entry& e) { return e.layer == layer; });
}

void ScreenLayers::Raise(ScreenLayer* layer) {
  Registry& registry = TheRegistry();
  for (Entry& entry : registry.entries)
    if (entry.layer == layer) entry.raisedAt = registry.nextRaise++;
}

std::vector<ScreenLayer*> ScreenLayers::BottomToTop() {
  std::vector<Entry> active;
  for (const Entry& entry : TheRegistry().entries)
    if (entry.layer->layerActive()) active.push_back(entry);
  std::sort(active.begin(), active.end(), [](const Entry& a, const Entry& b) {
    if (a.layer->screenOverlay() != b.layer->screenOverlay()) return b.layer->screenOverlay();
    if (a.layer->sortingOrder() != b.layer->sortingOrder())
      return a.layer->sortingOrder() < b.layer->sortingOrder();
    return a.raisedAt < b.raisedAt;
  });
  std::vector<ScreenLayer*> layers;
  layers.reserve(active.size());
  for (const Entry& entry : active) layers.push_back(entry.layer);
  return layers;
}

}  // namespace engine
