#pragma once

#include <cstdint>
#include <string>

#include "membership/collection/membership_app_collection.h"

namespace testing_support {

// Collection documents and icon files for the app collection's tests.
class CollectionSamples {
 public:
  // A valid document of revision 2: the two launch apps, Shape Garden and Color Canvas (which is
  // not on Android), with placeholder digests.
  static MembershipAppCollection Published(std::int32_t revision = 2);
  // Adds apps "extra-N" until there are count.
  static void PadTo(MembershipAppCollection& collection, std::size_t count);
  static std::string Json(const MembershipAppCollection& collection);
  // The first bytes of a PNG that claims width x height, padded with zeros to totalBytes.
  static std::string PngHeader(std::uint32_t width, std::uint32_t height,
                               std::size_t totalBytes = 64);
  // A real PNG file of one colour.
  static std::string Png(int side, std::uint32_t rgba);
};

}  // namespace testing_support
