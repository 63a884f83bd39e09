#pragma once

#include <memory>
#include <string_view>

#include "engine/core/object.h"
#include "services/shell/scene_label_enum.h"

namespace engine {
class AudioClip;
}

// What a game or the city asks of the app shell: the screen label, the loading overlay, the child
// badge, the gift meter and the music. The app root implements it and registers itself when it
// wakes; a scene run without the root (one game on its own) finds no shell and goes on without
// those parts.
class GameShell {
 public:
  virtual ~GameShell() = default;

  // The registered shell, or nullptr once it is gone or before it came.
  static GameShell* Current();
  // `owner` is the object whose life the shell shares.
  static void Register(const engine::Object& owner, GameShell& shell);
  // Leaves for `scene` under the loading overlay; the child badge shows or hides on the way.
  // Without a shell the scene simply loads.
  static void LeaveFor(std::string_view scene, bool badgeShown);

  virtual void SetSceneLabel(SceneLabelEnum label) = 0;
  // The screen that is showing; the cloud-save driver swaps the children only in the lobby.
  virtual SceneLabelEnum CurrentSceneLabel() const = 0;
  // Raises or closes the loading overlay.
  virtual void InitLoading(bool start) = 0;
  // Loads `scene` under the overlay that shows; a shell that prepares nothing loads it now.
  virtual void LoadSceneUnderOverlay(std::string_view scene);
  // Slides the child badge in or out.
  virtual void EnablePlayer(bool isTrue) = 0;
  // One step of the gift meter; false when the shell has no meter.
  virtual bool GetReward() = 0;
  // While the gift meter owns the screen, the games wait.
  virtual bool RewardHoldsScreen() const = 0;
  // Back to the main music on the way home.
  virtual void PlayMainMusic() = 0;
  // A scene with music of its own: the main music stops and `clip` loops instead.
  virtual void PlaySceneMusic(std::shared_ptr<const engine::AudioClip> clip) = 0;
  // The music stops until a scene brings its own or the way home restarts the main music.
  virtual void StopMusic() = 0;
};
