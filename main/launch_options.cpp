#include "main/launch_options.h"

#include <charconv>
#include <stdexcept>

namespace {

int ParsePositive(const std::string& text, const std::string& flag) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
    throw std::invalid_argument(flag + " needs a positive whole number, not \"" + text + "\"");
  }
  return value;
}

}  // namespace

std::string LaunchUsage() {
  return "Usage: horlune [--data-dir DIR] [--window WxH] [--headless --frames N [--screenshot "
         "FILE.png]]\n"
         "  --data-dir DIR       keep the game's data in DIR (default $XDG_DATA_HOME/horlune)\n"
         "  --window WxH         window size in pixels (default 1600x900)\n"
         "  --headless           no window and no sound; fixed 60 Hz frames\n"
         "  --frames N           with --headless: run N frames, then quit\n"
         "  --screenshot FILE    with --headless: save the last frame as a PNG\n";
}

LaunchOptions ParseLaunchOptions(const std::vector<std::string>& arguments) {
  LaunchOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& flag = arguments[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw std::invalid_argument(flag + " needs a value");
      return arguments[++i];
    };
    if (flag == "--data-dir") {
      options.dataDir = value();
    } else if (flag == "--window") {
      const std::string& size = value();
      auto x = size.find('x');
      if (x == std::string::npos)
        throw std::invalid_argument("--window needs WxH, such as 1600x900");
      options.windowWidth = ParsePositive(size.substr(0, x), "--window");
      options.windowHeight = ParsePositive(size.substr(x + 1), "--window");
    } else if (flag == "--headless") {
      options.headless = true;
    } else if (flag == "--frames") {
      options.frames = ParsePositive(value(), "--frames");
    } else if (flag == "--screenshot") {
      options.screenshot = value();
    } else if (flag == "--help" || flag == "-h") {
      options.showHelp = true;
    } else {
      throw std::invalid_argument("unknown option \"" + flag + "\"");
    }
  }
  if (!options.headless && (options.frames > 0 || options.screenshot)) {
    throw std::invalid_argument("--frames and --screenshot need --headless");
  }
  return options;
}
