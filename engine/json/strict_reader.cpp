#include "engine/json/strict_reader.h"

#include <set>
#include <string>
#include <vector>

#include "engine/json/json_error.h"

namespace engine::json {
namespace {

// A first pass that only checks the shape; nlohmann's own parser then builds the value.
class ShapeChecker final : public nlohmann::json_sax<nlohmann::ordered_json> {
 public:
  explicit ShapeChecker(int maxDepth) : maxDepth_(maxDepth) {}

  const std::string& Failure() const { return failure_; }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }

  bool start_object(std::size_t) override {
    scopes_.emplace_back();
    return CheckDepth();
  }
  bool key(string_t& name) override {
    if (!scopes_.back().insert(name).second) {
      return Fail("duplicate key \"" + name + "\" in one object");
    }
    return true;
  }
  bool end_object() override {
    scopes_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    scopes_.emplace_back();
    return CheckDepth();
  }
  bool end_array() override {
    scopes_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    return Fail(error.what());
  }

 private:
  bool CheckDepth() {
    if (static_cast<int>(scopes_.size()) > maxDepth_) {
      return Fail("nesting deeper than " + std::to_string(maxDepth_) + " levels");
    }
    return true;
  }
  bool Fail(std::string message) {
    failure_ = std::move(message);
    return false;
  }

  int maxDepth_;
  // The keys seen so far in each open object or array (arrays have none).
  std::vector<std::set<std::string>> scopes_;
  std::string failure_;
};

}  // namespace

nlohmann::ordered_json ParseStrict(std::string_view text, int maxDepth) {
  ShapeChecker checker(maxDepth);
  if (!nlohmann::ordered_json::sax_parse(text, &checker)) {
    throw JsonError("invalid JSON: " + checker.Failure());
  }
  return nlohmann::ordered_json::parse(text);
}

}  // namespace engine::json
