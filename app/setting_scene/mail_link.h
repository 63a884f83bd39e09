#pragma once

#include <string>
#include <string_view>

// The feedback mail's "mailto:" link. Each header value is percent-encoded outside the unreserved
// characters, so text that comes from the device can never close a value or add a header.
class MailLink {
 public:
  // "%" and two upper-case hex digits per UTF-8 byte, except A-Z a-z 0-9 - . _ ~
  static std::string Escape(std::string_view text);
  static std::string Build(std::string_view email, std::string_view subject, std::string_view body);
};
