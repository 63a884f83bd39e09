#include "engine/render/svg_size.h"

#include <array>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Nothing larger is a real drawing; it keeps the arithmetic below far from overflow.
constexpr double kLargestSide = 1.0e6;
constexpr double kDotsPerInch = 96.0;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view TrimStart(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

// The attributes of the first <svg> element, skipping the prolog, comments and doctype.
std::optional<std::string_view> RootAttributes(std::string_view svg) {
  std::size_t at = 0;
  while ((at = svg.find('<', at)) != std::string_view::npos) {
    std::string_view rest = svg.substr(at);
    if (rest.starts_with("<!--")) {
      std::size_t end = rest.find("-->");
      if (end == std::string_view::npos) return std::nullopt;
      at += end + 3;
    } else if (rest.starts_with("<svg") && rest.size() > 4 && (IsSpace(rest[4]) || rest[4] == '>')) {
      std::size_t end = rest.find('>');
      if (end == std::string_view::npos) return std::nullopt;
      return rest.substr(4, end - 4);
    } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
      at += 1;
    } else {
      return std::nullopt;  // another root element
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> Attribute(std::string_view attributes, std::string_view name) {
  std::size_t at = 0;
  while ((at = attributes.find(name, at)) != std::string_view::npos) {
    bool startsName = at == 0 || IsSpace(attributes[at - 1]);
    std::string_view rest = TrimStart(attributes.substr(at + name.size()));
    if (startsName && rest.starts_with('=')) {
      rest = TrimStart(rest.substr(1));
      if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) return std::nullopt;
      std::size_t close = rest.find(rest.front(), 1);
      if (close == std::string_view::npos) return std::nullopt;
      return rest.substr(1, close - 1);
    }
    at += name.size();
  }
  return std::nullopt;
}

// A number and its rest; nullopt when the text does not start with one.
std::optional<double> LeadingNumber(std::string_view& text) {
  text = TrimStart(text);
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || !std::isfinite(value)) return std::nullopt;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return value;
}

// A length in pixels at 96 dpi; nullopt for units that depend on something else.
std::optional<double> Length(std::string_view text) {
  std::optional<double> value = LeadingNumber(text);
  if (!value) return std::nullopt;
  std::string_view unit = text;
  while (!unit.empty() && IsSpace(unit.back())) unit.remove_suffix(1);
  constexpr std::array<std::pair<std::string_view, double>, 7> kUnits{{{"", 1.0},
                                                                      {"px", 1.0},
                                                                      {"pt", kDotsPerInch / 72.0},
                                                                      {"pc", kDotsPerInch / 6.0},
                                                                      {"mm", kDotsPerInch / 25.4},
                                                                      {"cm", kDotsPerInch / 2.54},
                                                                      {"in", kDotsPerInch}}};
  for (const auto& [name, pixels] : kUnits) {
    if (unit == name) return *value * pixels;
  }
  return std::nullopt;
}

struct ViewBoxSize {
  double width = 0;
  double height = 0;
};

std::optional<ViewBoxSize> ViewBox(std::string_view text) {
  std::array<double, 4> numbers{};
  for (double& number : numbers) {
    std::optional<double> value = LeadingNumber(text);
    if (!value) return std::nullopt;
    number = *value;
    text = TrimStart(text);
    if (text.starts_with(',')) text.remove_prefix(1);
  }
  return ViewBoxSize{numbers[2], numbers[3]};
}

std::optional<int> PixelSide(double side) {
  if (!(side > 0.0) || side > kLargestSide) return std::nullopt;
  // SDL_image rounds the natural size up; float, as it computes it.
  return static_cast<int>(std::ceil(static_cast<float>(side)));
}

}  // namespace

std::optional<SvgPixelSize> ReadSvgSize(std::string_view svg) {
  std::optional<std::string_view> attributes = RootAttributes(svg);
  if (!attributes) return std::nullopt;
  std::optional<std::string_view> widthText = Attribute(*attributes, "width");
  std::optional<std::string_view> heightText = Attribute(*attributes, "height");
  std::optional<std::string_view> viewBoxText = Attribute(*attributes, "viewBox");
  std::optional<ViewBoxSize> viewBox =
      viewBoxText ? ViewBox(*viewBoxText) : std::optional<ViewBoxSize>();
  // A missing side is the viewBox's; one given in units this cannot follow is unknown.
  auto side = [&](const std::optional<std::string_view>& text, double ViewBoxSize::*fromBox) {
    if (text) return Length(*text);
    if (viewBox) return std::optional<double>((*viewBox).*fromBox);
    return std::optional<double>();
  };
  std::optional<double> width = side(widthText, &ViewBoxSize::width);
  std::optional<double> height = side(heightText, &ViewBoxSize::height);
  if (!width || !height) return std::nullopt;
  std::optional<int> pixelWidth = PixelSide(*width);
  std::optional<int> pixelHeight = PixelSide(*height);
  if (!pixelWidth || !pixelHeight) return std::nullopt;
  return SvgPixelSize{*pixelWidth, *pixelHeight};
}

}  // namespace engine
