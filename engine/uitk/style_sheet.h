#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/uitk/selector.h"
#include "engine/uitk/style.h"

namespace engine::uitk {

// A sheet that cannot be read: where and which property.
class StyleSheetError : public std::runtime_error {
 public:
  StyleSheetError(std::string file, int line, std::string property, const std::string& problem);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  // Empty when the fault lies outside a declaration (a selector, a brace).
  const std::string& property() const { return property_; }

 private:
  std::string file_;
  int line_;
  std::string property_;
};

struct StyleRule {
  std::vector<Selector> selectors;
  Style style;
  int order = 0;  // position in the sheet, for the cascade
};

// Rules in a small CSS-like text:
//   Button.primary, #title > Label:hover { flex-grow: 1; color: #ffffffcc; }  /* comment */
class StyleSheet {
 public:
  // Throws StyleSheetError naming `file` on any fault; a sheet is either read whole or not at all.
  static StyleSheet Parse(std::string_view text, std::string file = "<inline>");
  // From the resources (".uss" beside the path); throws StyleSheetError when missing or malformed.
  static StyleSheet Load(std::string_view resourcePath);

  const std::vector<StyleRule>& rules() const { return rules_; }

  // Reads one declaration's value into `style`; throws std::invalid_argument on a bad value or
  // an unknown property. Inline styles use it too.
  static void SetProperty(Style& style, std::string_view property, std::string_view value);

 private:
  std::vector<StyleRule> rules_;
};

}  // namespace engine::uitk
