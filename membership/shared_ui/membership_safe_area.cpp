#include "membership/shared_ui/membership_safe_area.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "membership/accounts/membership_platform.h"

engine::Rect MembershipSafeArea::Symmetric(engine::Rect area, float screenWidth, float scale) {
  return Symmetric(area, screenWidth, static_cast<float>(engine::Screen::height()), scale,
                   OnAndroid());
}

engine::Rect MembershipSafeArea::Symmetric(engine::Rect area, float screenWidth,
                                           float screenHeight, float scale, bool android) {
  float rightMargin = screenWidth - (area.x + area.width);
  float inset = std::max(area.x, rightMargin);
  if (android && inset > 0) inset += 24 * scale;
  else if (android && IsNearSquare(screenWidth, screenHeight)) inset = 40 * scale;
  return {inset, area.y, std::max(1.0f, screenWidth - 2 * inset), area.height};
}

bool MembershipSafeArea::IsNearSquare(float width, float height) {
  float shorter = std::min(width, height), longer = std::max(width, height);
  return shorter > 0 && longer / shorter < 1.25f;
}

bool MembershipSafeArea::OnAndroid() {
  return membership_platform::OnAndroid();
}
