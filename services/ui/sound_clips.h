#pragma once

// Resource paths of the sound effects that tools/music makes at build time.
struct SoundClips {
  static constexpr const char* kClick = "Sounds/Click";
  static constexpr const char* kGatePopUp = "Sounds/GatePopUp";
  static constexpr const char* kGateNumber = "Sounds/GateNumber";
  static constexpr const char* kRightAnswer = "Sounds/RightAnswer";
  static constexpr const char* kWrongAnswer = "Sounds/WrongAnswer";
  // Loops: the clock spinning to a new time, and a hand being dragged.
  static constexpr const char* kClockSpinTick = "Sounds/ClockSpinTick";
  static constexpr const char* kHandDragTick = "Sounds/HandDragTick";
  // The gift meter's five steps, in step order; each fills the bar and lights a bulb.
  static constexpr const char* kBulbLight[5] = {"Sounds/BulbLight1", "Sounds/BulbLight2",
                                                "Sounds/BulbLight3", "Sounds/BulbLight4",
                                                "Sounds/BulbLight5"};
  static constexpr const char* kGiftOpen = "Sounds/GiftOpen";
  static constexpr const char* kCoin = "Sounds/Coin";
};
