/*
 * Draws the parent area as a retained element tree and keeps it in step with the snapshot, the
 * window and the language. Present stores the page and snapshot, BuildRoot sets up what lasts as
 * long as the panel's root, and Render replaces everything inside safe_ before Fit sizes it and
 * SetBusy restores its input state. Taps travel from the builders through kit_ to Emit and out by
 * ActionRequested, while the form saves through ProfileSaveRequested. The element pointers kept
 * here belong to the tree, so Render resets them whenever it clears safe_.
 */
#include "parent_area/membership_parent_settings_view.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/screen.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/screen_facts.h"
#include "engine/uitk/scroll_view.h"
#include "engine/uitk/style_sheet.h"
#include "membership/accounts/membership_text.h"
#include "membership/collection/membership_collection_runtime.h"
#include "membership/shared_ui/membership_account_theme.h"
#include "membership/shared_ui/membership_haptics.h"
#include "membership/shared_ui/membership_keyboard.h"
#include "membership/shared_ui/membership_safe_area.h"
#include "parent_area/parent_app_library.h"
#include "parent_area/parent_header.h"
#include "parent_area/parent_info_pages.h"
#include "parent_area/parent_script_font.h"
#include "parent_area/parent_scroll_indicator.h"
#include "parent_area/parent_settings_cards.h"
#include "parent_area/parent_view_fitting.h"

using engine::uitk::Element;
using engine::uitk::EventType;
using engine::uitk::Key;
using engine::uitk::Length;
using engine::uitk::Panel;
using engine::uitk::ScrollView;
using engine::uitk::UiEvent;

// The bindings arrive after construction, and Render dereferences them unchecked, so they must not
// be null by the first Present.
MembershipParentSettingsView* MembershipParentSettingsView::Create(
    engine::GameObject& parent, std::shared_ptr<MembershipParentSettingsBindings> bindings) {
  auto* object = engine::GameObject::Create("PellmoorParentSettings", &parent);
  auto* panel = object->AddComponent<Panel>();
  auto* view = object->AddComponent<MembershipParentSettingsView>();
  view->bindings_ = std::move(bindings);
  view->panel_ = panel;
  panel->SetSortingOrder(kSortingOrder);
  ParentViewKit::SetShown(panel->root(), false);
  return view;
}

// kit_ is handed to the choosers, the dialog and the form, so it must stay declared ahead of them:
// members are initialised in declaration order. The lambdas read busy_ and the handlers at call
// time, so later changes take effect.
MembershipParentSettingsView::MembershipParentSettingsView()
    : kit_([this](const std::string& action,
                  const std::string& argument) { Emit(action, argument); },
           [this] { return busy_; }, nullptr),
      choosers_(kit_),
      confirmation_(kit_),
      form_(kit_, [this](const ParentChildProfile& profile, bool creating) {
        if (ProfileSaveRequested) ProfileSaveRequested(profile, creating);
      }) {}

// Actions are dropped, not queued, while the view is busy or nobody listens.
void MembershipParentSettingsView::Emit(const std::string& action, const std::string& argument) {
  if (busy_ || !ActionRequested) return;
  ActionRequested(action, argument);
}

Element* MembershipParentSettingsView::Root() {
  return panel_ ? &panel_->root() : nullptr;
}

// Does its work once per root generation, so Present and Update can both call it freely. A
// replaced panel root gets a new generation and is filled again from nothing.
void MembershipParentSettingsView::BuildRoot() {
  gameObject().SetActive(true);
  if (!panel_) return;
  if (builtGeneration_ == panel_->rootGeneration()) return;
  // The theme is loaded before the root is touched: if the stylesheet fails, the exception leaves
  // the existing tree and builtGeneration_ as they were.
  engine::uitk::Theme theme = MembershipAccountTheme::Load();
  try {
    theme.Add(engine::uitk::StyleSheet::Load(kStyleSheet));
  } catch (const engine::uitk::StyleSheetError&) {
    throw std::logic_error("Shared parent settings stylesheet is missing.");
  }
  panel_->SetTheme(std::move(theme));
  panel_->SetSortingOrder(kSortingOrder);
  Element& root = panel_->root();
  root.Clear();
  MembershipHaptics::Attach(&root);
  root.AddClass("jx-root");
  root.inlineStyle().flexGrow = 1;
  root.inlineStyle().overflow = engine::uitk::Overflow::Hidden;
  MembershipText::Apply(&root, false);
  heavy_ = MembershipText::Font(true);
  kit_.SetHeavy(heavy_);
  languageChanged_ = MembershipText::Changed().ConnectScoped([this] { OnLanguageChanged(); });
  // The corners are decoration only, so they ignore picking and cannot take a tap meant for the
  // page.
  for (const char* corner : {"jx-corner-cream", "jx-corner-mint"}) {
    Element* decoration = root.Add<Element>();
    decoration->AddClass(corner);
    decoration->inlineStyle().picking = engine::uitk::Picking::Ignore;
  }
  safe_ = root.Add<Element>("parent-safe-area");
  safe_->AddClass("jx-safe");
  ParentViewKit::AddTooltipLayer(root);
  root.RegisterCallback(EventType::KeyDown, [this](UiEvent& event) { OnKeyDown(event); });
  root.RegisterCallback(
      EventType::PointerDown, [this](UiEvent&) { Root()->RemoveClass("jx-keyboard-navigation"); },
      true);
  // Recorded last, so a build that throws part way is tried again on the next call. Zeroing size_
  // makes ScreenChanged report a change until Fit has measured the window.
  builtGeneration_ = panel_->rootGeneration();
  size_ = {};
}

// The page and snapshot must be stored before Render, which reads both. visible_ is set only after
// BuildRoot succeeds, so a missing stylesheet does not leave the view marked as shown.
void MembershipParentSettingsView::Present(const MembershipParentSettingsSnapshot& snapshot,
                                           ParentSettingsPage page) {
  page_ = page;
  snapshot_ = snapshot;
  BuildRoot();
  visible_ = true;
  ParentViewKit::SetShown(*Root(), true);
  Render();
}

// On a form page the snapshot is only stored. Rendering there would end text editing and rebuild
// the fields under the parent's fingers; the next Render picks up the stored values.
void MembershipParentSettingsView::UpdateSnapshot(
    const MembershipParentSettingsSnapshot& snapshot) {
  snapshot_ = snapshot;
  if (visible_ && !IsProfileFormPage(page_)) Render();
}

// The form must begin its draft before Present, because Present renders at once and builds the
// fields from the form's state.
void MembershipParentSettingsView::PresentProfile(const MembershipParentSettingsSnapshot& snapshot,
                                                  const std::optional<ParentChildProfile>& existing,
                                                  ProfileFormPage page) {
  form_.Begin(snapshot, *bindings_, existing);
  Present(snapshot, page == ProfileFormPage::First ? ParentSettingsPage::FirstProfile
                                                   : ParentSettingsPage::EditProfile);
}

void MembershipParentSettingsView::PresentAccountRecovery(
    const MembershipParentSettingsSnapshot& snapshot) {
  form_.RequireSignIn();
  Present(snapshot, ParentSettingsPage::FirstProfile);
}

void MembershipParentSettingsView::CloseOverlays() {
  form_.EndTextEditing();
  confirmation_.Close();
  choosers_.CloseLanguageMenu();
}

// Only hides the root. The tree, page and snapshot remain, and a later Present reuses the root if
// its generation is unchanged.
void MembershipParentSettingsView::Hide() {
  CloseOverlays();
  visible_ = false;
  if (Element* root = Root()) ParentViewKit::SetShown(*root, false);
}

// Rebuilds the page whole. The script font is set before any builder runs, since rows such as the
// choice labels ask for it while they are being built.
void MembershipParentSettingsView::Render() {
  std::shared_ptr<engine::Font> script;
  try {
    if (bindings_->ScriptFont) script = bindings_->ScriptFont();
  } catch (const std::exception&) {
    script = nullptr;  // the app's font is optional: the page draws without it
  }
  ParentScriptFont::SetHostScriptFont(std::move(script));
  // Editing and overlays are ended while their elements still exist. After the clear, the form
  // forgets its elements and the tile and body pointers are nulled, so no later call reaches a
  // removed one.
  CloseOverlays();
  safe_->Clear();
  form_.Forget();
  appTiles_ = nullptr;
  body_ = nullptr;
  actions_ = ParentHeader::Build(kit_, *safe_, page_);
  pageMessage_ = kit_.Verbatim(*safe_, "", {"jx-error", "jx-page-message"});
  pageMessage_->SetName("parent-message");
  ParentViewKit::SetShown(*pageMessage_, false);
  choosers_.Attach(Root(), safe_, bindings_);
  if (IsProfileFormPage(page_))
    RenderForm(*safe_);
  else
    RenderScrollingPage(*safe_);
  // New elements know nothing of the current state, so the size is fitted and the unchanged busy
  // flag is applied again. A page message shown earlier is gone until SetMessage is called again.
  Fit();
  SetBusy(busy_);
}

void MembershipParentSettingsView::RenderForm(Element& safe) {
  // A short window (a wide one, or one above a keyboard) scrolls the form rather than cut it.
  auto* scroll = safe.Add<ScrollView>("parent-form-scroll");
  ParentViewKit::AddClasses(*scroll, {"jx-scroll", "jx-form-scroll"});
  body_ = form_.Build(scroll->content(), page_, snapshot_, *bindings_);
}

// The context is a local that ends with this call. Click handlers built from it must capture the
// kit or choosers it refers to, never the context itself.
void MembershipParentSettingsView::RenderScrollingPage(Element& safe) {
  auto* scroll = safe.Add<ScrollView>("parent-content");
  scroll->AddClass("jx-scroll");
  body_ = scroll;
  ParentPageContext page{kit_, snapshot_, *bindings_, choosers_};
  switch (page_) {
    case ParentSettingsPage::Settings:
      appTiles_ = ParentSettingsCards::Build(page, scroll->content());
      ParentSettingsCards::BuildFooter(page, safe);
      // Needs appTiles_ from the line above; the card supplies an empty holder and this fills it.
      RenderCatalog();
      break;
    case ParentSettingsPage::Profiles:
      ParentInfoPages::BuildProfiles(page, scroll->content());
      break;
    case ParentSettingsPage::ParentAccount:
      ParentInfoPages::BuildAccount(page, scroll->content());
      break;
    default:
      ParentInfoPages::BuildHelp(page, scroll->content());
      break;
  }
  ParentScrollIndicator::Attach(safe, *scroll);
}

void MembershipParentSettingsView::SetBusy(bool busy) {
  busy_ = busy;
  ApplyInputState();
}

// While busy, the page, header actions and dialog are all disabled. With a question open and
// nothing busy, only the dialog accepts input. Call this after either condition changes.
void MembershipParentSettingsView::ApplyInputState() {
  bool open = !busy_ && !confirmation_.IsOpen();
  if (body_) body_->SetEnabled(open);
  if (actions_) actions_->SetEnabled(open);
  if (confirmation_.layer()) confirmation_.layer()->SetEnabled(!busy_);
}

// The form gets the message first, and the page's own label is used only when the form declines
// it. Empty text hides that label. Fit runs for both routes, but not when no page has been
// rendered yet.
void MembershipParentSettingsView::SetMessage(std::string_view text) {
  if (!form_.SetMessage(text)) {
    if (!pageMessage_) return;
    pageMessage_->SetText(text.empty() ? std::string() : MembershipText::T(text));
    ParentViewKit::SetShown(*pageMessage_, !text.empty());
  }
  Fit();
}

// Does nothing before the root is built. The dialog gets ApplyInputState as its callback, so the
// page's enabled state can follow the dialog's.
void MembershipParentSettingsView::Confirm(const ParentSettingsConfirmation& confirmation) {
  Element* root = Root();
  if (!root || !safe_) return;
  form_.EndTextEditing();
  confirmation_.Open(*root, confirmation, [this] { ApplyInputState(); });
}

// Escape closes the topmost thing first. On Profiles with the language menu open, the first press
// closes the menu and the second emits "settings"; on Settings itself it emits "close". The
// first-profile page has no way out by key, and a busy view swallows the press.
void MembershipParentSettingsView::OnKeyDown(UiEvent& event) {
  if (event.key == Key::Tab) {
    Root()->AddClass("jx-keyboard-navigation");
    return;
  }
  if (event.key != Key::Escape) return;
  event.StopPropagation();
  if (busy_) return;
  if (choosers_.IsOpen())
    choosers_.CloseLanguageMenu();
  else if (confirmation_.IsOpen())
    confirmation_.Close();
  else if (page_ == ParentSettingsPage::FirstProfile)
    return;
  else
    Emit(page_ == ParentSettingsPage::Settings ? "close" : "settings", "");
}

// The root's text setup and the heavy font change at once, but a form page is not rendered again,
// so typed text stays in place.
void MembershipParentSettingsView::OnLanguageChanged() {
  Element* root = Root();
  if (!root || builtGeneration_ == 0) return;
  MembershipText::Apply(root, false);
  heavy_ = MembershipText::Font(true);
  kit_.SetHeavy(heavy_);
  if (visible_ && !IsProfileFormPage(page_)) Render();
}

// Compares against what Fit last stored. The keyboard has half a unit of tolerance: a move from
// 300 to 300.4 is ignored, while 300.6 causes a new fit.
bool MembershipParentSettingsView::ScreenChanged() const {
  engine::Vec2 size{static_cast<float>(engine::Screen::width()),
                    static_cast<float>(engine::Screen::height())};
  engine::Rect area = engine::uitk::ScreenFacts::SafeArea();
  return size.x != size_.x || size.y != size_.y || area.x != safeArea_.x || area.y != safeArea_.y ||
         area.width != safeArea_.width || area.height != safeArea_.height ||
         std::abs(MembershipKeyboard::Height() - keyboardHeight_) > 0.5f;
}

// Turns screen pixels into panel units by dividing by the scale. In portrait with a scale of 2, no
// keyboard and a final rect of x 0, y 100, 800 by 1600, safe_ gets left 18, top 60, width 364 and
// height 780.
void MembershipParentSettingsView::Fit() {
  float width = static_cast<float>(engine::Screen::width());
  float height = static_cast<float>(engine::Screen::height());
  Element* root = Root();
  // Returns before storing size_, so a window with no size yet is tried again on later updates.
  if (!safe_ || !root || width <= 0 || height <= 0) return;
  size_ = {width, height};
  safeArea_ = engine::uitk::ScreenFacts::SafeArea();
  keyboardHeight_ = MembershipKeyboard::Height();
  bool portrait = ParentViewFitting::IsPortrait(width, height);
  float reference = ParentViewFitting::ReferenceWidth(width, height);
  float scale = ParentViewFitting::Scale(width, height);
  panel_->SetConstantPixelSize(scale);
  bool keyboard = keyboardHeight_ > 0 && IsProfileFormPage(page_);
  root->EnableClass("jx-portrait", portrait);
  root->EnableClass("jx-tablet", ParentViewFitting::IsTablet(reference));
  root->EnableClass("jx-keyboard", keyboard);
  engine::Rect rect = safeArea_;
  // An empty safe area means the whole window is used. With a form above a keyboard, the height is
  // then cut: a 2000 high window, an 800 keyboard and y 100 leave at most 1100.
  if (rect.width <= 0 || rect.height <= 0) rect = {0, 0, width, height};
  rect = MembershipSafeArea::Symmetric(rect, width, scale);
  // The keyboard rises from the bottom; what the form shows stays above it.
  if (keyboard)
    rect.height = std::max(1.0f, std::min(rect.height, height - keyboardHeight_ - rect.y));
  float side = portrait ? 18.0f : 16.0f;
  float vertical = keyboard ? 4.0f : 10.0f;
  auto& style = safe_->inlineStyle();
  style.position = engine::uitk::Position::Absolute;
  style.inset[engine::uitk::kLeft] = Length::Px(side + rect.x / scale);
  style.inset[engine::uitk::kTop] = Length::Px(vertical + rect.y / scale);
  style.width = Length::Px(std::max(1.0f, rect.width / scale - 2 * side));
  style.height = Length::Px(std::max(1.0f, rect.height / scale - 2 * vertical));
}

// Redraws the app tiles alone, leaving the rest of the page in place. Pages without tiles have a
// null appTiles_, so collection and focus events may call this at any time.
void MembershipParentSettingsView::RenderCatalog() {
  if (appTiles_) ParentAppLibrary::Render(kit_, *bindings_, *appTiles_);
}

// Any subscription still held is dropped first, so enabling twice cannot leave two callbacks that
// capture this view.
void MembershipParentSettingsView::OnEnable() {
  MembershipCollectionRuntime::Ensure();
  MembershipCollectionRuntime::UnsubscribeChanged(collectionChanged_);
  collectionChanged_ = MembershipCollectionRuntime::SubscribeChanged([this] { RenderCatalog(); });
}

void MembershipParentSettingsView::OnDisable() {
  MembershipCollectionRuntime::UnsubscribeChanged(collectionChanged_);
  collectionChanged_ = 0;
}

// A new root generation needs both calls: BuildRoot makes a fresh safe_, and Render fills it.
// Render fits as well, so the check below mainly serves window, safe area and keyboard changes.
void MembershipParentSettingsView::Update() {
  if (!visible_ || !panel_) return;
  if (builtGeneration_ != panel_->rootGeneration()) {
    BuildRoot();
    Render();
  }
  if (ScreenChanged()) Fit();
}

// Apps may have been installed or removed while the parent was elsewhere, so the Open and Get
// buttons are worked out again.
void MembershipParentSettingsView::OnApplicationFocus(bool focused) {
  if (focused && visible_) RenderCatalog();
}

// The language callback captures this view, so it is disconnected before the view goes away.
void MembershipParentSettingsView::OnDestroy() {
  form_.EndTextEditing();
  languageChanged_.Disconnect();
  ActionRequested = nullptr;
  ProfileSaveRequested = nullptr;
}
