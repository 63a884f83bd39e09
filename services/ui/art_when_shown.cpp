#include "services/ui/art_when_shown.h"

#include <utility>

#include "engine/render/image.h"
#include "engine/render/sprites.h"

void ArtWhenShown::Add(engine::Image* image, std::string sprite) {
  art_.push_back({image, std::move(sprite)});
}

void ArtWhenShown::OnEnable() {
  for (const Art& picture : art_)
    if (picture.image && !picture.image->sprite())
      picture.image->SetSprite(engine::Sprites::Load(picture.sprite));
}
