/*
 * Draws a main-screen button with the selected child's avatar and name, and keeps it in step with
 * the parent area. Create ties the view to the area's selected-child notice and builds the
 * elements; from then on Update compares what it last saw with the present state and rebuilds,
 * refits, shows or hides the button. A tap runs OpenAsync, which goes through the area's gate, and
 * opening_ drops further taps until that attempt ends. ShowChild, Fit and UpdateVisibility do
 * nothing until Build has made the elements.
 */
#include "parent_area/membership_parent_avatar_view.h"

#include <algorithm>
#include <stdexcept>

#include "engine/async/fire_and_forget.h"
#include "engine/core/screen.h"
#include "engine/render/fonts.h"
#include "engine/render/sprites.h"
#include "engine/uitk/button.h"
#include "engine/uitk/image_element.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/screen_facts.h"
#include "engine/uitk/style_sheet.h"
#include "membership/shared_ui/membership_account_theme.h"
#include "parent_area/membership_parent_settings_view.h"
#include "parent_area/parent_view_kit.h"

using engine::uitk::Length;

MembershipParentAvatarView* MembershipParentAvatarView::Create(engine::GameObject& parent,
                                                               MembershipParentSettings* settings,
                                                               float trailingInset) {
  if (!settings) throw std::invalid_argument("settings");
  auto* object = engine::GameObject::Create("PellmoorMainAvatar", &parent);
  auto* panel = object->AddComponent<engine::uitk::Panel>();
  auto* view = object->AddComponent<MembershipParentAvatarView>();
  view->panel_ = panel;
  view->area_ = engine::Ref<MembershipParentSettings>(settings);
  view->rightInset_ = std::max(0.0f, trailingInset);
  // The handler holds a bare pointer to the view, so OnDestroy has to remove this subscription.
  view->subscription_ = settings->SelectedChildChanged().Subscribe(
      [view](std::optional<ParentChildProfile> child) { view->ShowChild(child); });
  view->Build();
  return view;
}

void MembershipParentAvatarView::Build() {
  // A generation of 0 marks a view that was never built. Theme and sorting order belong to the
  // panel and are set once; a later rebuild only makes the elements again.
  if (builtGeneration_ == 0) {
    engine::uitk::Theme theme = MembershipAccountTheme::Load();
    theme.Add(engine::uitk::StyleSheet::Load(MembershipParentSettingsView::kStyleSheet));
    panel_->SetTheme(std::move(theme));
    panel_->SetSortingOrder(kSortingOrder);
  }
  auto& root = panel_->root();
  root.Clear();
  // The root lets the pointer through, so taps beside the button reach whatever lies behind it.
  root.inlineStyle().picking = engine::uitk::Picking::Ignore;
  if (auto bold = engine::Fonts::Get("PellmoorAccount/Nunito-Bold")) root.inlineStyle().font = bold;
  button_ = root.Add<engine::uitk::Button>("", "main-parent-avatar");
  ParentViewKit::AddClasses(*button_, {"jx-button", "jx-main-avatar"});
  ParentViewKit::SetTooltip(*button_, "Open parent settings");
  button_->Clicked.Connect([this] {
    if (opening_) return;
    opening_ = true;
    engine::FireAndForget(OpenAsync(engine::Ref<MembershipParentAvatarView>(this)),
                          "[Membership] avatar opening");
  });
  avatar_ = ParentViewKit::Avatar(*button_, 0);
  auto* words = button_->Add<engine::uitk::Element>();
  words->inlineStyle().flexShrink = 1;
  words->inlineStyle().picking = engine::uitk::Picking::Ignore;
  childName_ = words->Add<engine::uitk::Label>();
  childName_->AddClass("jx-profile-name");
  childName_->inlineStyle().picking = engine::uitk::Picking::Ignore;
  ParentViewKit::AddTooltipLayer(root);
  // Remembers which root the elements were added to; Update builds again once the panel reports
  // another.
  builtGeneration_ = panel_->rootGeneration();
  ShowChild(area_ ? area_->SelectedChild() : std::nullopt);
  // If the screen has no size yet, Fit returns early and this zero stays, so Update sees a
  // difference and fits as soon as a real size arrives.
  lastSize_ = {};
  Fit();
  UpdateVisibility();
}

void MembershipParentAvatarView::ShowChild(const std::optional<ParentChildProfile>& child) {
  if (!childName_) return;
  childName_->SetText(child && !child->name.empty() ? child->name : "Your profile");
  // No child uses avatar 0. When the sprite can't be loaded, the picture already shown stays.
  if (auto sprite = engine::Sprites::Load(ParentViewKit::AvatarPath(child ? child->avatar : 0)))
    avatar_->SetTexture(sprite->texture());
}

void MembershipParentAvatarView::Fit() {
  float width = static_cast<float>(engine::Screen::width());
  float height = static_cast<float>(engine::Screen::height());
  if (width <= 0 || height <= 0 || !button_) return;
  lastSize_ = {width, height};
  lastSafe_ = engine::uitk::ScreenFacts::SafeArea();
  // The layout is 393 units wide in portrait and 932 otherwise, a square screen included. A 1179 x
  // 2556 screen gives 1179 / 393 = 3 pixels per unit.
  float scale = width / (height > width ? 393.0f : 932.0f);
  panel_->SetConstantPixelSize(scale);
  engine::Rect safe = lastSafe_;
  // An empty safe area counts as the whole screen, which leaves no extra inset.
  if (safe.width <= 0 || safe.height <= 0) safe = {0, 0, width, height};
  // Screen facts measure from the top-left, so the top inset is the safe area's own top.
  auto& style = button_->inlineStyle();
  // Screen pixels are divided by the scale to get panel units; rightInset_ and kTopInset are
  // already in units. At scale 3, a safe area starting 177 pixels down gives a top inset of 177 /
  // 3 + 16 = 75.
  style.inset[engine::uitk::kRight] =
      Length::Px((width - (safe.x + safe.width)) / scale + rightInset_);
  style.inset[engine::uitk::kTop] = Length::Px(safe.y / scale + kTopInset);
}

void MembershipParentAvatarView::UpdateVisibility() {
  if (!button_) return;
  ParentViewKit::SetShown(*button_, show_ && area_ && !area_->IsOpen());
}

void MembershipParentAvatarView::SetMainScreenVisible(bool visible) {
  show_ = visible;
  UpdateVisibility();
}

engine::Task<void> MembershipParentAvatarView::OpenAsync(
    engine::Ref<MembershipParentAvatarView> self) {
  try {
    if (self->area_) co_await self->area_->OpenFromAvatarAsync(engine::CancellationToken());
  } catch (...) {
    // The gate said no or the opening failed: the button can simply be tapped again.
  }
  // The view may have been destroyed during the wait, so the reference is tested before the flag
  // is cleared. Success, refusal and failure all end here, which makes the button usable again.
  if (self) self->opening_ = false;
}

void MembershipParentAvatarView::Update() {
  if (!area_) return;
  if (builtGeneration_ != panel_->rootGeneration()) Build();
  engine::Rect safe = engine::uitk::ScreenFacts::SafeArea();
  if (lastSize_.x != engine::Screen::width() || lastSize_.y != engine::Screen::height() ||
      safe.x != lastSafe_.x || safe.y != lastSafe_.y || safe.width != lastSafe_.width ||
      safe.height != lastSafe_.height)
    Fit();
  // Checked each frame because the view subscribes only to the selected child, not to the area's
  // opening or closing.
  UpdateVisibility();
}

void MembershipParentAvatarView::OnDestroy() {
  if (area_) area_->SelectedChildChanged().Unsubscribe(subscription_);
}
