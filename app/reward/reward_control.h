#pragma once

#include "engine/core/component.h"

// The gift meter on the app root's child "RewardControl". Its steps arrive with the gift meter.
class RewardControl : public engine::Component {};
