#pragma once

#include <optional>
#include <string>
#include <utility>

// One of the maker's apps in the built-in table.
class MembershipCatalogApp {
 public:
  MembershipCatalogApp(std::string id, std::string bundleId, std::string storeId, std::string name,
                       std::optional<std::string> androidPackage)
      : id_(std::move(id)),
        bundleId_(std::move(bundleId)),
        storeId_(std::move(storeId)),
        name_(std::move(name)),
        androidPackage_(std::move(androidPackage)) {}

  const std::string& Id() const { return id_; }
  const std::string& BundleId() const { return bundleId_; }
  const std::string& StoreId() const { return storeId_; }
  const std::string& Name() const { return name_; }
  const std::optional<std::string>& AndroidPackage() const { return androidPackage_; }
  // Any package counts, even an empty one.
  bool OnAndroid() const { return androidPackage_.has_value(); }

 private:
  std::string id_;
  std::string bundleId_;
  std::string storeId_;
  std::string name_;
  std::optional<std::string> androidPackage_;
};
