#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/font.h"
#include "engine/uitk/button.h"
#include "engine/uitk/element.h"
#include "engine/uitk/image_element.h"
#include "engine/uitk/label.h"
#include "membership/profiles/parent_child_profile.h"

// The element rules every page, card and sheet of the parent area is made of: looked-up labels,
// buttons that stay silent while busy, cards, rows, switches, avatars and child chips. Each
// builder takes one of these, so a card's code says only what the card holds.
class ParentViewKit {
 public:
  using Emit = std::function<void(const std::string& action, const std::string& argument)>;
  enum class Weight : bool { Regular, Bold };

  ParentViewKit(Emit emit, std::function<bool()> busy, std::shared_ptr<engine::Font> heavy);

  void SetHeavy(std::shared_ptr<engine::Font> heavy) { heavy_ = std::move(heavy); }

  // Sends an action out, unless busy (the view's one emitter decides).
  void Send(const std::string& action, const std::string& argument = "") const;
  bool busy() const { return busy_(); }

  engine::uitk::Label* Text(engine::uitk::Element& parent, std::string_view english,
                            std::initializer_list<const char*> classes,
                            Weight weight = Weight::Regular) const;
  // A label of a text that is shown as it is (a child's name, an app's name).
  engine::uitk::Label* Verbatim(engine::uitk::Element& parent, std::string text,
                                std::initializer_list<const char*> classes,
                                Weight weight = Weight::Regular) const;
  // A "jx-button" whose click runs `click` only while not busy.
  engine::uitk::Button* ButtonOf(engine::uitk::Element& parent, std::string_view english,
                                 std::initializer_list<const char*> classes,
                                 std::function<void()> click) const;
  engine::uitk::Button* Underlined(engine::uitk::Element& parent, std::string_view english,
                                   std::initializer_list<const char*> classes,
                                   std::function<void()> click) const;
  engine::uitk::Element* Icon(engine::uitk::Element& parent, std::string_view symbol) const;

  engine::uitk::Element* Card(engine::uitk::Element& parent, std::string_view title,
                              std::string_view icon) const;
  engine::uitk::Element* Detail(engine::uitk::Element& parent, std::string_view title,
                                std::string_view copy, bool copyIsVerbatim = false) const;
  engine::uitk::Button* AudioRow(engine::uitk::Element& parent, const std::string& label,
                                 std::string_view icon, bool on, std::string action = "",
                                 bool labelIsVerbatim = false) const;
  engine::uitk::Button* Row(engine::uitk::Element& parent, std::string_view title,
                            std::string_view icon, const std::string& action) const;
  engine::uitk::Button* FooterLink(engine::uitk::Element& parent, const std::string& shownTitle,
                                   std::string_view icon, const std::string& action) const;
  static engine::uitk::ImageElement* Avatar(engine::uitk::Element& parent, int index);
  static std::string AvatarPath(int index);
  engine::uitk::Button* ProfileChip(engine::uitk::Element& parent, const ParentChildProfile& child,
                                    const std::string& selectedId,
                                    std::function<void()> click) const;

  static void SetShown(engine::uitk::Element& element, bool shown);
  // A short text shown beside the element while the pointer rests on it.
  static void SetTooltip(engine::uitk::Element& element, std::string text);
  // The one tip of a document, over everything in `root`.
  static void AddTooltipLayer(engine::uitk::Element& root);
  static constexpr const char* kTooltipName = "parent-tooltip";
  static void AddClasses(engine::uitk::Element& element,
                         std::initializer_list<const char*> classes);

 private:
  void Embolden(engine::uitk::Label& label, Weight weight) const;

  Emit emit_;
  std::function<bool()> busy_;
  std::shared_ptr<engine::Font> heavy_;
};
