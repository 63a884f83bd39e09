#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/render/texture.h"
#include "membership/collection/membership_app_collection.h"

// Keeps the maker's app collection current for the whole game: the built-in one at first, a
// recent cached copy from the device, then what the collection service publishes, checked
// before use and fetched at most every 300 s of real time while the game has focus. Icons are
// kept as textures and as files named by their digests. Screens follow Changed.
class MembershipCollectionRuntime : public engine::Component {
 public:
  static constexpr char kObjectName[] = "Membership public app collection";
  static constexpr double kRefreshSeconds = 300.0;

  // Makes the holder on first use (reading the cache), then refreshes when due.
  static void Ensure();
  static const MembershipAppCollection& Current();
  // Called after the collection or an icon changed, each subscriber on its own: one that throws
  // is logged and the others still run.
  static int SubscribeChanged(std::function<void()> handler);
  static void UnsubscribeChanged(int id);
  // The texture to show for an app: its downloaded icon, else its built-in one, else none.
  static std::shared_ptr<const engine::Texture> Icon(const MembershipCollectionApp& app);
  // The built-in icon of an app of the maker's table ("time" for this game), or none.
  static std::optional<std::string> BundledIconResource(std::string_view appId);
  // Whether a refresh runs now (tests wait for its end).
  static bool Refreshing();

  void Update() override;
  void OnApplicationFocus(bool focused) override;

 private:
  static void RefreshIfDue();

  bool focused_ = true;
};
