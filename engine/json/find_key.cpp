#include "engine/json/find_key.h"

#include <algorithm>

namespace engine::json {
namespace {

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace

const nlohmann::ordered_json* FindKey(const nlohmann::ordered_json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  const nlohmann::ordered_json* loose = nullptr;
  for (auto member = object.begin(); member != object.end(); ++member) {
    if (member.key() == name) return &*member;
    if (loose == nullptr && EqualsIgnoringAsciiCase(member.key(), name)) loose = &*member;
  }
  return loose;
}

}  // namespace engine::json
