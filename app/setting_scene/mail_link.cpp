#include "app/setting_scene/mail_link.h"

namespace {

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string MailLink::Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    if (IsUnreserved(byte)) {
      escaped += ch;
      continue;
    }
    escaped += '%';
    escaped += kHex[byte >> 4];
    escaped += kHex[byte & 0x0F];
  }
  return escaped;
}

std::string MailLink::Build(std::string_view email, std::string_view subject,
                            std::string_view body) {
  return "mailto:" + std::string(email) + "?subject=" + Escape(subject) + "&body=" + Escape(body);
}
