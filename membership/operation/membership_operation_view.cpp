#include "membership/operation/membership_operation_view.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/process_local.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/uitk/button.h"
#include "engine/uitk/label.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/screen_facts.h"
#include "membership/accounts/membership_text.h"
#include "membership/shared_ui/membership_account_theme.h"

using engine::uitk::Display;
using engine::uitk::Length;

namespace {

struct OverlayState {
  engine::Ref<MembershipOperationView> instance;
  int steppedAside = 0;
};

OverlayState& State() {
  static engine::ProcessLocal<OverlayState> state;
  return *state;
}

void SetShown(engine::uitk::Element* element, bool shown) {
  Display display = shown ? Display::Flex : Display::None;
  if (element->inlineStyleRead().display != display) element->inlineStyle().display = display;
}

}  // namespace

ParentGateScope& ParentGateScope::operator=(ParentGateScope&& other) noexcept {
  if (this != &other) {
    Dispose();
    done_ = std::exchange(other.done_, true);
  }
  return *this;
}

void ParentGateScope::Dispose() {
  if (done_) return;
  done_ = true;
  OverlayState& state = State();
  --state.steppedAside;
  MembershipOperationView* view = state.instance.get();
  if (state.steppedAside <= 0 && view && view->visible()) view->ShowRoot();
}

MembershipOperationView* MembershipOperationView::Instance() {
  return State().instance.get();
}

MembershipOperationView& MembershipOperationView::Get() {
  if (MembershipOperationView* view = Instance()) return *view;
  engine::GameObject* object = engine::GameObject::Create("PellmoorMembershipProgress");
  engine::GameObject::DontDestroyOnLoad(object);
  auto* panel = object->AddComponent<engine::uitk::Panel>();
  auto* view = object->AddComponent<MembershipOperationView>();
  view->panel_ = panel;
  State().instance = view;
  view->Build();
  return *view;
}

void MembershipOperationView::Build() {
  panel_->SetConstantPixelSize(1);
  panel_->SetSortingOrder(kSortingOrder);
  panel_->SetTheme(MembershipAccountTheme::Load());
  card_ = MembershipOperationCard::Build(panel_->root());
  card_.acknowledge->Clicked.Connect([this] { Run(&MembershipOperationView::primaryAction_); });
  card_.support->Clicked.Connect([this] { Run(&MembershipOperationView::supportAction_); });
  card_.notNow->Clicked.Connect([this] { Hide(); });
}

bool MembershipOperationView::Owns(engine::Object* owner) {
  MembershipOperationView* view = Instance();
  return view && view->owner_ && view->owner_ == owner;
}

void MembershipOperationView::Begin(engine::Object* owner, std::string_view title,
                                    std::string_view body, OnlyIfIdle onlyIfIdle) {
  MembershipOperationView& view = Get();
  if (onlyIfIdle == OnlyIfIdle::Yes && view.visible_ && !(view.owner_ == owner)) return;
  view.owner_ = owner;
  view.working_ = true;
  view.started_ = engine::Time::unscaledTime();
  view.card_.title->SetText(MembershipText::T(title));
  view.card_.body->SetText(MembershipText::T(body));
  view.ApplyFonts();
  SetShown(view.card_.track, true);
  SetShown(view.card_.hint, true);
  view.card_.hint->SetText(MembershipText::T("This may take a moment."));
  view.patienceShown_ = false;
  view.fillLeft_ = -1;
  view.Sweep();
  SetShown(view.card_.acknowledge, false);
  SetShown(view.card_.notNow, false);
  SetShown(view.card_.support, false);
  view.primaryAction_ = nullptr;
  view.supportAction_ = nullptr;
  view.Show();
}

void MembershipOperationView::ShowMessage(engine::Object* owner,
                                          const MembershipOperationMessage& message) {
  MembershipOperationView& view = Get();
  view.Present(owner, message);
  view.Show();
}

void MembershipOperationView::ShowChoice(engine::Object* owner,
                                         const MembershipOperationMessage& message,
                                         std::function<void()> primary,
                                         std::string_view secondaryLabel) {
  MembershipOperationView& view = Get();
  view.Present(owner, message);
  view.primaryAction_ = std::move(primary);
  view.card_.notNow->SetText(MembershipText::T(secondaryLabel));
  SetShown(view.card_.notNow, true);
  view.Show();
}

void MembershipOperationView::ShowRecovery(engine::Object* owner,
                                           const MembershipOperationMessage& message,
                                           std::function<void()> retry,
                                           std::function<void()> help) {
  MembershipOperationView& view = Get();
  view.Present(owner, message);
  view.supportAction_ = std::move(help);
  view.primaryAction_ = std::move(retry);
  view.card_.acknowledge->SetText(MembershipText::T("Try again"));
  SetShown(view.card_.notNow, true);
  SetShown(view.card_.support, true);
  view.Show();
}

void MembershipOperationView::Present(engine::Object* owner,
                                      const MembershipOperationMessage& message) {
  working_ = false;
  owner_ = owner;
  card_.title->SetText(MembershipText::T(message.Title()));
  std::string line = message.Reference().empty() ? "" : message.Reference() + " · ";
  card_.body->SetText(line + MembershipText::T(message.Body()));
  ApplyFonts();
  SetShown(card_.track, false);
  SetShown(card_.hint, false);
  card_.acknowledge->SetText(MembershipText::T(message.ActionLabel()));
  SetShown(card_.acknowledge, true);
  card_.notNow->SetText(MembershipText::T("Not now"));
  card_.support->SetText(MembershipOperationCard::SupportCaption());
  SetShown(card_.notNow, false);
  SetShown(card_.support, false);
  primaryAction_ = nullptr;
  supportAction_ = nullptr;
}

void MembershipOperationView::Finish(engine::Object* owner) {
  if (Owns(owner) && Instance()->working_) Instance()->Hide();
}

void MembershipOperationView::Close(engine::Object* owner) {
  if (Owns(owner)) Instance()->Hide();
}

ParentGateScope MembershipOperationView::StepAsideForParentGate() {
  OverlayState& state = State();
  ++state.steppedAside;
  if (MembershipOperationView* view = state.instance.get()) SetShown(view->card_.root, false);
  return ParentGateScope(false);
}

void MembershipOperationView::ApplyFonts() {
  MembershipText::Apply(card_.root, false);
  MembershipText::Apply(card_.title, true);
}

void MembershipOperationView::Show() {
  visible_ = true;
  if (State().steppedAside == 0) ShowRoot();
  Fit();
}

void MembershipOperationView::ShowRoot() {
  SetShown(card_.root, true);
}

void MembershipOperationView::Hide() {
  primaryAction_ = nullptr;
  supportAction_ = nullptr;
  owner_ = nullptr;
  visible_ = false;
  working_ = false;
  SetShown(card_.root, false);
}

void MembershipOperationView::Run(std::function<void()> MembershipOperationView::*action) {
  std::function<void()> taken = std::move(this->*action);
  Hide();
  if (taken) taken();
}

float MembershipOperationView::ReferenceWidth(float width, float height) {
  float ratio = width / height;
  if (height > width) return ratio < 0.65f ? 393 : 820;
  return ratio > 1.65f ? 852 : 1180;
}

void MembershipOperationView::Fit() {
  float width = static_cast<float>(engine::Screen::width());
  float height = static_cast<float>(engine::Screen::height());
  if (width <= 0 || height <= 0) return;
  engine::Rect area = engine::uitk::ScreenFacts::SafeArea();
  lastSize_ = {width, height};
  lastSafe_ = area;
  if (area.width <= 0 || area.height <= 0) area = {0, 0, width, height};
  float scale = width / ReferenceWidth(width, height);
  panel_->SetConstantPixelSize(scale);
  engine::uitk::Style& safe = card_.safe->inlineStyle();
  // The safe area counts from the top-left here, so its top needs no turning over.
  safe.inset[engine::uitk::kLeft] = Length::Px(area.x / scale + 18);
  safe.inset[engine::uitk::kTop] = Length::Px(area.y / scale + 12);
  safe.width = Length::Px(std::max(1.0f, area.width / scale - 36));
  safe.height = Length::Px(std::max(1.0f, area.height / scale - 24));
}

void MembershipOperationView::Sweep() {
  float elapsed = engine::Time::unscaledTime() - started_;
  float p = elapsed / kSweepSeconds;
  float f = std::clamp(p - std::floor(p), 0.0f, 1.0f);
  float left = f * 134 - 34;
  if (left != fillLeft_) {
    fillLeft_ = left;
    card_.fill->inlineStyle().inset[engine::uitk::kLeft] = Length::Percent(left);
  }
  if (!patienceShown_ && elapsed > kPatienceSeconds) {
    patienceShown_ = true;
    card_.hint->SetText(
        MembershipText::T("Taking a little longer than usual. Please keep the app open."));
  }
}

void MembershipOperationView::Update() {
  if (!visible_) return;
  if (!owner_) {
    Hide();
    return;
  }
  engine::Vec2 size{static_cast<float>(engine::Screen::width()),
                    static_cast<float>(engine::Screen::height())};
  if (!(size == lastSize_) || !(engine::uitk::ScreenFacts::SafeArea() == lastSafe_)) Fit();
  if (working_) Sweep();
}

void MembershipOperationView::OnDestroy() {
  if (State().instance.get() == this) State().instance = nullptr;
}
