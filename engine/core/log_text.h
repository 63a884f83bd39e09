#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace engine {

// Outside text shown in a log line with control characters as '?', so a name, a key or a value
// read from a file cannot forge lines.
inline std::string LogSafe(std::string_view text) {
  std::string shown(text);
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
  return shown;
}

}  // namespace engine
