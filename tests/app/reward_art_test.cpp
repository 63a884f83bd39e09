#include <gtest/gtest.h>

#include "app/root/central_control.h"
#include "engine/core/game_object.h"
#include "engine/render/image.h"
#include "engine/render/sprites.h"
#include "reward_run.h"
#include "services/ui/art_when_shown.h"

namespace {

using reward_testing::RewardRun;

// The reward parts that start hidden read their pictures only when first shown.
TEST(RewardArtTest, AHiddenRewardPartReadsItsPicturesWhenFirstShown) {
  RewardRun run;
  run.Boot();
  const struct {
    const char* part;
    engine::GameObject* object;
  } parts[] = {{"the timer's claim sign", CentralControl::timer->GetChild(1)},
               {"the gift meter", &run.Part("RewardControl")},
               {"the coin panel", &run.Part("TimeRewardCongratsUI")}};
  for (const auto& [part, object] : parts) {
    ASSERT_FALSE(object->activeSelf()) << part;
    const auto* art = object->GetComponent<ArtWhenShown>();
    ASSERT_NE(art, nullptr) << part;
    ASSERT_FALSE(art->art().empty()) << part;
    for (const ArtWhenShown::Art& picture : art->art()) {
      EXPECT_EQ(picture.image->sprite(), nullptr) << part << ": " << picture.sprite;
      EXPECT_EQ(engine::Sprites::InMemory(picture.sprite), nullptr) << picture.sprite;
    }
  }
  for (const auto& [part, object] : parts) {
    object->SetActive(true);
    for (const ArtWhenShown::Art& picture : object->GetComponent<ArtWhenShown>()->art()) {
      ASSERT_NE(picture.image->sprite(), nullptr) << part << ": " << picture.sprite;
      EXPECT_EQ(picture.image->sprite(), engine::Sprites::InMemory(picture.sprite));
    }
  }
}

}  // namespace
