#pragma once

// Resource paths of the music that tools/music makes at build time.
struct MusicClips {
  static constexpr const char* kMainLoop = "Music/MainLoop";
  // The splash's jingle; its length paces the splash.
  static constexpr const char* kSplash = "Music/Splash";
  static constexpr const char* kCity = "Music/City";
  static constexpr const char* kSettings = "Music/Settings";
  static constexpr const char* kMatch = "Music/Match";
};
