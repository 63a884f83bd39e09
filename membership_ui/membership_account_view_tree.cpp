// The account card's element tree: built whole for a document root, styled inline where the
// fitting depends on it and by the account theme for the rest.

#include <utility>

#include "engine/uitk/button.h"
#include "engine/uitk/image_element.h"
#include "engine/uitk/label.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/text_field.h"
#include "membership/accounts/membership_text.h"
#include "membership/shared_ui/membership_account_theme.h"
#include "membership/shared_ui/membership_haptics.h"
#include "membership/shared_ui/membership_settings_icon.h"
#include "membership/collection/membership_collection_view.h"
#include "membership_ui/membership_account_elements.h"
#include "membership_ui/membership_account_view.h"

using engine::uitk::Element;
using engine::uitk::FlexDirection;
using engine::uitk::Length;
using engine::uitk::Picking;
namespace el = account_elements;

namespace {

// The parent takes ownership; the returned pointer is only a view into the tree and is valid as
// long as the element stays there.
template <class T>
T* Named(Element& parent, std::unique_ptr<T> child, std::string name) {
  child->SetName(std::move(name));
  return static_cast<T*>(parent.Add(std::move(child)));
}

Element* Box(Element& parent, std::string name = "") {
  return parent.Add<Element>(std::move(name));
}

void IgnorePointer(Element& element) {
  element.inlineStyle().picking = Picking::Ignore;
}


}  // namespace

// Replaces the whole tree and reassigns the element pointers that the fitting uses. Safe to think
// of as a fresh start: state that must survive, such as the last status and the verification,
// lives in members and is put back here.
void MembershipAccountView::Build() {
  if (!panel_) panel_ = GetComponent<engine::uitk::Panel>();
  // Fit sets the real scale, but it returns early while the screen has no usable size, so the
  // panel starts from 1.
  panel_->SetConstantPixelSize(1.0f);
  panel_->SetSortingOrder(kSortingOrder);
  panel_->SetTheme(MembershipAccountTheme::Load());
  Element& root = panel_->root();
  // Pointers kept from an earlier build are stale from here until the builders below assign them
  // again.
  root.Clear();
  root.SetName("pellmoor-account");
  // The root itself stays when its children are cleared, and so do its classes, so this one is
  // taken off before haptics are attached again.
  root.RemoveClass("jx-haptics");
  MembershipHaptics::Attach(&root);
  root.inlineStyle().flexGrow = 1;
  root.inlineStyle().backgroundColor = el::kPage;
  root.inlineStyle().color = el::kInk;
  MembershipText::Apply(&root, false);
  // The connection is held in a member, so a rebuild replaces it instead of adding a second one.
  languageChanged_ = MembershipText::Changed().ConnectScoped([this] { OnLanguageChanged(); });

  // A decoration in the top right corner. Its negative insets leave 200 of its 330 units showing
  // across and 170 down. It is added before the safe area, so it comes behind the card, and it
  // ignores the pointer.
  Element* disc = Box(root);
  IgnorePointer(*disc);
  disc->inlineStyle().position = engine::uitk::Position::Absolute;
  disc->inlineStyle().inset[engine::uitk::kRight] = Length::Px(-130);
  disc->inlineStyle().inset[engine::uitk::kTop] = Length::Px(-160);
  disc->inlineStyle().width = disc->inlineStyle().height = Length::Px(330);
  disc->inlineStyle().backgroundColor = el::kDisc;
  el::Round(*disc, 160);

  // Position and size are left open here; FitLayout sets them from the screen.
  safe_ = Box(root, "account-safe-area");
  safe_->inlineStyle().position = engine::uitk::Position::Absolute;
  safe_->inlineStyle().flexDirection = FlexDirection::Column;
  BuildHeader(*safe_);
  body_ = Box(*safe_, "body");
  body_->inlineStyle().flexDirection = FlexDirection::Row;
  body_->inlineStyle().alignItems = engine::uitk::Align::Center;
  body_->inlineStyle().flexGrow = 1;
  // A zero minimum does not hold the body open at its content's height, while the header and
  // footer refuse to shrink.
  body_->inlineStyle().minHeight = Length::Px(0);
  el::Margins(*body_, 10, 8);
  BuildWelcome(*body_);
  BuildCard(*body_);
  footer_ = Named(*safe_, el::Text("", 11), "account-footer");
  footer_->inlineStyle().flexShrink = 0;
  footer_->inlineStyle().textAlign = engine::TextAnchor::MiddleCenter;

  // Notes which root and generation the element pointers belong to.
  builtRoot_ = &root;
  builtGeneration_ = panel_->rootGeneration();
  // The verification hint was just built empty, so the stored state is applied again. Fit comes
  // last because it touches elements from all the builders and reads their texts to decide what
  // shows.
  SetEmailVerification(verification_);
  Fit();
}

void MembershipAccountView::BuildHeader(Element& safe) {
  header_ = Box(safe, "account-header");
  IgnorePointer(*header_);
  header_->inlineStyle().flexDirection = FlexDirection::Row;
  header_->inlineStyle().alignItems = engine::uitk::Align::Center;
  header_->inlineStyle().height = Length::Px(48);
  header_->inlineStyle().flexShrink = 0;
  logo_ = Named(*header_, el::Artwork("logo"), "account-logo");
  IgnorePointer(*logo_);
  logo_->inlineStyle().width = Length::Px(185);
  logo_->inlineStyle().height = Length::Px(43);
  // The spacer takes all the free width and so pushes the close button to the right end.
  Element* spacer = Box(*header_);
  IgnorePointer(*spacer);
  spacer->inlineStyle().flexGrow = 1;

  close_ = Named(*header_, el::Button("", [this] { Send("close"); }, engine::Color::White()),
                 "close-account");
  close_->SetTooltip(MembershipText::T("Close sign in"));
  // The header ignores the pointer for its empty room; the close button takes it back.
  close_->inlineStyle().picking = Picking::Position;
  engine::uitk::Style& style = close_->inlineStyle();
  // Width and height are fixed at 44 along with their minimums, so the radius of 22 below makes a
  // circle.
  style.minWidth = style.width = style.minHeight = style.height = Length::Px(44);
  el::Margins(*close_, 0, 0);
  style.flexShrink = 0;
  style.justifyContent = engine::uitk::Justify::Center;
  style.alignItems = engine::uitk::Align::Center;
  el::Pad(*close_, 0);
  el::Round(*close_, 22);
  auto* icon = close_->Add<MembershipSettingsIcon>("close");
  icon->SetName("close");
  icon->inlineStyle().width = icon->inlineStyle().height = Length::Px(21);
  icon->inlineStyle().color = el::kPurple;
}

// The sizes set here are starting values. FitLayout and FitCardChildren overwrite several of them,
// such as the right margin and the icon height, so a lasting change belongs there.
void MembershipAccountView::BuildWelcome(Element& body) {
  welcome_ = Box(body, "welcome");
  welcome_->inlineStyle().flexGrow = 1;
  welcome_->inlineStyle().flexBasis = Length::Px(0);
  welcome_->inlineStyle().margin[engine::uitk::kRight] = Length::Px(28);
  eyebrow_ = Named(*welcome_, el::Text("", 12), "eyebrow");
  eyebrow_->inlineStyle().color = el::kPurple;
  welcomeTitle_ = Named(*welcome_, el::Text("One account.\nA world of play.", 34),
                        "account-welcome-title");
  welcomeTitle_->inlineStyle().whiteSpace = engine::uitk::WhiteSpace::Normal;
  el::Margins(*welcomeTitle_, 13, 14);
  MembershipText::Apply(welcomeTitle_, true);
  description_ = Named(*welcome_, el::Text(kDescription, 17), "account-description");
  description_->inlineStyle().whiteSpace = engine::uitk::WhiteSpace::Normal;

  // The handler is looked for once, at build time. Without one the collection view gets an empty
  // callback, and a handler assigned later counts only from the next Build.
  MembershipCollectionView::OpenApp open;
  if (AppStoreRequested) open = [this](const std::string& link) { OpenCollectionApp(link); };
  const MembershipCollectionLook look{.form = MembershipCollectionLook::Form::Row,
                                      .size = MembershipCollectionLook::Size::Compact,
                                      .names = MembershipCollectionLook::Names::Shown,
                                      .align = MembershipCollectionLook::Align::Centre};
  appIcons_ = Named(*welcome_, std::make_unique<MembershipCollectionView>(look, std::move(open)),
                    "account-app-icons");
  appIcons_->inlineStyle().height = Length::Px(72);
  appIcons_->inlineStyle().margin[engine::uitk::kTop] = Length::Px(22);
}

// The order of the Add calls is the order on screen, and FitEdgeTrim depends on it: it looks at
// the first and last shown child. A row added before the back link or after the manage block
// changes which edge is trimmed.
void MembershipAccountView::BuildCard(Element& body) {
  card_ = Box(body);
  // The welcome block grows by 1, so with both bases at zero 530 free units split into 280 for the
  // card and 250 for the welcome.
  card_->inlineStyle().flexGrow = 1.12f;
  card_->inlineStyle().flexBasis = Length::Px(0);
  card_->inlineStyle().backgroundColor = engine::Color::White();
  el::Round(*card_, 26);
  el::Pad(*card_, 20);
  back_ = static_cast<engine::uitk::Button*>(card_->Add(el::Link("Back to sign in", [this] { Back(); })));
  title_ = Named(*card_, el::Text("", 27), "account-title");
  MembershipText::Apply(title_, true);
  subtitle_ = static_cast<engine::uitk::Label*>(card_->Add(el::Text("", 15)));
  el::Margins(*subtitle_, 6, 12);
  choices_ = Box(*card_);
  BuildForm(*card_);

  switchRow_ = Box(*card_, "account-switch-row");
  engine::uitk::Style& row = switchRow_->inlineStyle();
  row.flexShrink = 0;
  row.flexDirection = FlexDirection::Row;
  row.justifyContent = engine::uitk::Justify::Center;
  row.alignItems = engine::uitk::Align::Center;
  // Lets the button drop below its label when a translation is too long for one line.
  row.flexWrap = engine::uitk::FlexWrap::Wrap;
  row.margin[engine::uitk::kTop] = Length::Px(8);
  switchLabel_ = static_cast<engine::uitk::Label*>(switchRow_->Add(el::Text("", 13)));
  switchButton_ = Named(*switchRow_, el::Link("", [this] { Switch(); }), "account-switch");

  // Starts from the last status, so a rebuild does not lose a message that was showing. Fit hides
  // the label while that text is blank.
  message_ = Named(*card_, el::Text(lastStatus_, 13), "account-message");
  message_->inlineStyle().color = el::kStatusInk;
  message_->inlineStyle().margin[engine::uitk::kTop] = Length::Px(8);

  // Sign out stays the last child here, since the bottom trim looks inside this block for a link
  // row at its end.
  manage_ = Box(*card_, "manage");
  verificationHint_ = Named(*manage_, el::Text("", 13), "account-email-verification");
  verificationHint_->inlineStyle().margin[engine::uitk::kBottom] = Length::Px(4);
  signOut_ = Named(*manage_, el::Link("Sign out", [this] { Send("signout"); }), "account-signout");
}

// The email field and the password row are the two direct children of the credentials box, so
// FitCardChildren can stack them or set them side by side by changing only its direction.
void MembershipAccountView::BuildForm(Element& card) {
  form_ = Box(card);
  form_->inlineStyle().flexShrink = 0;
  credentials_ = Box(*form_, "account-credentials");
  email_ = credentials_->Add<engine::uitk::TextField>(MembershipText::T("Email address"),
                                                      "account-email");
  email_->SetMaxLength(kEmailMaxLength);
  el::Field(*email_);
  email_->inlineStyle().margin[engine::uitk::kTop] = Length::Px(5);
  // The password shares a box with the forgot link, so the link stays under the password when the
  // fields sit side by side. Growth is therefore set on this row, not on the password field.
  passwordRow_ = Box(*credentials_);
  password_ = passwordRow_->Add<engine::uitk::TextField>(MembershipText::T("Password"),
                                                         "account-password");
  password_->SetPassword(true);
  password_->SetMaxLength(kPasswordMaxLength);
  el::Field(*password_);
  password_->inlineStyle().margin[engine::uitk::kTop] = Length::Px(10);
  forgot_ = static_cast<engine::uitk::Button*>(
      passwordRow_->Add(el::Link("Forgot password?", [this] { Show("reset"); })));
  // Added to the form, not to the credentials box, so it stays below both fields in either
  // direction.
  submit_ = Named(*form_, el::Button("", [this] { Submit(); }, el::kPurple), "account-submit");
  submit_->inlineStyle().margin[engine::uitk::kTop] = Length::Px(12);
}
