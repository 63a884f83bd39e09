#pragma once

#include "engine/core/component.h"

// The reminder sender on the app root's child "MobileNotification". Its scheduling arrives with
// the timed coin reward.
class MobileNotifs : public engine::Component {};
