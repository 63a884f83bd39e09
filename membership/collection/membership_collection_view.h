#pragma once

#include <functional>
#include <string>

#include "engine/core/connection.h"
#include "engine/uitk/element.h"
#include "membership/collection/membership_app_collection.h"

// How a collection strip shows the apps.
struct MembershipCollectionLook {
  enum class Form { Row, List };
  enum class Size { Regular, Compact };  // a compact row has no names and a gap of 12
  enum class Names { Hidden, Shown };    // names under a regular row's icons
  enum class Align { Centre, Start };    // where a row that fits is placed
  Form form = Form::Row;
  Size size = Size::Regular;
  Names names = Names::Hidden;
  Align align = Align::Centre;
};

// The maker's apps as a row of icon tiles that loops sideways when wider than its space, or as a
// list of rows (icon, name, tagline) that loops upwards when taller. A tap hands the app's store
// link to the screen. It draws again only when its size, the language, the collection or an
// icon changed.
class MembershipCollectionView : public engine::uitk::Element {
 public:
  using OpenApp = std::function<void(const std::string& storeUrl)>;

  static constexpr float kRowSpeed = 28.0f;   // points per second
  static constexpr float kListSpeed = 12.0f;  // points per second
  static constexpr float kTickSeconds = 0.016f;

  // Without openApp no app reacts to taps.
  MembershipCollectionView(MembershipCollectionLook look, OpenApp openApp);
  ~MembershipCollectionView() override;
  std::string_view typeName() const override { return "MembershipCollectionView"; }

  bool AlignStart() const { return look_.align == MembershipCollectionLook::Align::Start; }
  float scrollOffset() const { return scrollOffset_; }

  // Draws again when the key of what it shows changed.
  void Render();

  static float ListRowFor(float height, int count);
  static int ListCapacity(float height, int count);
  // The icon of an app in a white rounded tile: its picture, else its first letter.
  static std::unique_ptr<engine::uitk::Element> CreateIconTile(const MembershipCollectionApp& app,
                                                               float size);

 private:
  struct Span {
    float length = 0;
    bool horizontal = true;
    float speed = 0;
  };

  engine::Vec2 SizeHint() const;
  std::string Key(const std::vector<MembershipCollectionApp>& apps, engine::Vec2 size) const;
  void DrawRow(const std::vector<MembershipCollectionApp>& apps, engine::Vec2 size);
  void DrawList(const std::vector<MembershipCollectionApp>& apps, engine::Vec2 size);
  engine::uitk::Element* AddTile(const MembershipCollectionApp& app, int copy,
                                 std::string tooltip, std::string_view styleClass);
  void StartScroll(Span span);
  void StopScroll();
  void Tick();
  void ApplyOffset();
  void OnAttached();
  void OnDetached();

  MembershipCollectionLook look_;
  OpenApp openApp_;
  std::string drawn_;
  engine::uitk::Element* track_ = nullptr;
  Span span_;
  int scroll_ = 0;  // timer id, 0 when not scrolling
  float scrollOffset_ = 0;
  double scrollClock_ = 0;
  int changedSubscription_ = 0;
  engine::Connection languageChanged_;
};
