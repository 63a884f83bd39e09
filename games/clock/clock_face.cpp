#include "games/clock/clock_face.h"

void ClockFace::Draw(const ClockAngles& angles) const {
  DrawHands(angles);
  DrawSky(angles[ClockFaceModel::kDial]);
}

void ClockFace::DrawHands(const ClockAngles& angles) const {
  if (engine::GameObject* minuteHand = movingHands[0].get()) {
    minuteHand->transform().SetLocalEulerZ(-angles[ClockFaceModel::kMinute]);
  }
  if (engine::GameObject* hourHand = movingHands[1].get()) {
    hourHand->transform().SetLocalEulerZ(
        -(angles[ClockFaceModel::kHour] + angles[ClockFaceModel::kHourShare]));
  }
}

void ClockFace::DrawSky(float dial) const {
  if (engine::GameObject* sky = nightSky.get()) sky->transform().SetLocalEulerZ(dial);
  if (engine::SpriteRenderer* overlay = nightRoom.get()) {
    overlay->SetColor({1.0f, 1.0f, 1.0f, ClockFaceModel::NightAlpha(dial)});
  }
}
