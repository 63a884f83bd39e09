#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

class CentralControl;

// The reward parts of the app root's overlay tree.
namespace reward_objects {

// The pictures the reward parts show from the start (the timer's); the rest are read when their
// part is first shown.
std::vector<std::string> ArtShownAtStart();
// The timer in the lobby's top bar: `root`'s first child holds it as its own first child.
void BuildTimer(engine::GameObject* root, CentralControl& control);
// The gift meter "RewardControl", hidden until a game asks for a step.
// Its full gift opens the root's coin panel.
void BuildGiftMeter(engine::GameObject* root, CentralControl& control);
// The coin panel "TimeRewardCongratsUI"; returns its texts that the language tables fill.
std::vector<engine::Ref<engine::Text>> BuildCoinPanel(engine::GameObject* root,
                                                      CentralControl& control);

}  // namespace reward_objects
