#pragma once

#include <string>
#include <string_view>

namespace spoken_time {

// Replaces every occurrence of `from`, never looking again inside text it has just put in.
inline void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace spoken_time
