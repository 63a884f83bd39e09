/*
 * Shows one confirmation question over the page and sends its action through the kit when the
 * parent confirms. Open builds the layer and keeps the changed callback, which Close runs again
 * once the layer is gone; both buttons go through Close.
 */
#include "parent_area/parent_confirmation_dialog.h"

#include "engine/uitk/button.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/text_field.h"
#include "membership/accounts/membership_text.h"

using engine::uitk::Button;
using engine::uitk::Element;
using engine::uitk::TextField;
using Weight = ParentViewKit::Weight;

void ParentConfirmationDialog::Open(Element& root, const ParentSettingsConfirmation& confirmation,
                                    std::function<void()> changed) {
  // Closing an earlier question here runs that question's own changed callback, before the new one
  // replaces it.
  Close();
  changed_ = std::move(changed);
  layer_ = root.Add<Element>("parent-confirmation");
  layer_->AddClass("jx-confirm-backdrop");
  Element* card = layer_->Add<Element>();
  ParentViewKit::AddClasses(*card, {"jx-card", "jx-confirm"});
  kit_.Text(*card, confirmation.title, {"jx-form-title"}, Weight::Bold);
  kit_.Text(*card, confirmation.text, {"jx-small"});
  TextField* word = nullptr;
  if (!confirmation.typedWord.empty()) {
    word = card->Add<TextField>(MembershipText::F("Type {0} to confirm", {confirmation.typedWord}),
                                "parent-confirm-word");
    // A typedWord longer than 16 characters could not be entered in full.
    word->SetMaxLength(16);
    ParentViewKit::AddClasses(*word, {"jx-field", "jx-confirm-word"});
  }
  Element* actions = card->Add<Element>();
  actions->AddClass("jx-confirm-actions");
  Button* cancel = kit_.ButtonOf(*actions, "Cancel", {}, [this] { Close(); });
  // The buttons outlive this call, so they work from a copy of the question.
  ParentSettingsConfirmation asked = confirmation;
  Button* confirm = kit_.ButtonOf(*actions, "Confirm", {"jx-primary"}, [this, asked] {
    Close();
    kit_.Send(asked.action, asked.argument);
  });
  confirm->SetName("parent-confirm");
  // With a word to type, Confirm stays disabled until Accepts agrees and is tested again at each
  // edit. Otherwise focus starts on Cancel, not on the destructive button.
  if (word) {
    confirm->SetEnabled(false);
    word->ValueChanged.Connect(
        [confirm, asked](const std::string& typed) { confirm->SetEnabled(asked.Accepts(typed)); });
  } else if (auto* panel = root.panel()) {
    panel->Focus(cancel);
  }
  if (changed_) changed_();
}

// layer_ is cleared before changed_ runs, so the callback sees IsOpen as false. A second Close
// returns early and does not report again.
void ParentConfirmationDialog::Close() {
  if (!layer_) return;
  layer_->RemoveFromParent();
  layer_ = nullptr;
  if (changed_) changed_();
}
