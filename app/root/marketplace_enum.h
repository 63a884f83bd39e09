#pragma once

// The store that installed the app.
enum class MarketplaceEnum {
  GOOGLE = 0,
  AMAZON = 1,
  UNSUPPORTED = 2,
};
