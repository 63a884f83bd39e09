#include "app/lobby/lobby_canvas_match.h"

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/canvas_scaler.h"

float LobbyCanvasMatch::MatchFor(int width, int height) {
  if (width < 1 || height < 1) return kBlendedMatch;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // A hair over 16:9 is rounding of a 16:9 window, not a wider one.
  return aspect > kLayoutAspect * 1.001f ? kHeightMatch : kBlendedMatch;
}

void LobbyCanvasMatch::Follow() {
  auto* scaler = GetComponent<engine::CanvasScaler>();
  if (!scaler) return;
  const float match = MatchFor(engine::Screen::width(), engine::Screen::height());
  if (scaler->matchWidthOrHeight() != match) scaler->SetMatchWidthOrHeight(match);
}
