#include "engine/json/strict_reader.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/json/json_error.h"
#include "engine/json/unique_object.h"

namespace engine::json {
namespace {

using Json = nlohmann::ordered_json;

constexpr double kBeyondEveryRange = std::numeric_limits<double>::infinity();

// nlohmann hands an integer too long for 64 bits over as a double: it must not pass for one.
bool IsIntegerLiteral(std::string_view literal) {
  return literal.find_first_of(".eE") == std::string_view::npos;
}

// Builds the value in one pass while checking what nlohmann's own parser lets through: repeated
// keys and deep nesting. Objects are made once their last member is known, so reading stays
// linear however many keys an object has.
class StrictBuilder final : public nlohmann::json_sax<Json> {
 public:
  explicit StrictBuilder(int maxDepth) : maxDepth_(maxDepth) {}

  const std::string& Failure() const { return failure_; }
  Json TakeRoot() { return std::move(root_); }

  bool null() override { return Add(Json()); }
  bool boolean(bool value) override { return Add(Json(value)); }
  bool number_integer(number_integer_t value) override { return Add(Json(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Add(Json(value)); }
  bool number_float(number_float_t value, const string_t& literal) override {
    return Add(Json(IsIntegerLiteral(literal) ? std::copysign(kBeyondEveryRange, value) : value));
  }
  bool string(string_t& value) override { return Add(Json(std::move(value))); }
  bool binary(binary_t&) override { return Fail("binary data is not JSON text"); }

  bool start_object(std::size_t) override { return Open(true); }
  bool key(string_t& name) override {
    Scope& scope = open_.back();
    if (!scope.keys.insert(name).second) {
      return Fail("duplicate key \"" + name + "\" in one object");
    }
    scope.pendingKey = std::move(name);
    return true;
  }
  bool end_object() override {
    Scope scope = Close();
    return Add(ObjectOfUniqueMembers(std::move(scope.members)));
  }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_array() override {
    Scope scope = Close();
    Json array(Json::value_t::array);
    array.get_ref<Json::array_t&>() = std::move(scope.elements);
    return Add(std::move(array));
  }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    return Fail(error.what());
  }

 private:
  struct Scope {
    bool isObject = false;
    Json::array_t elements;
    Members members;
    std::unordered_set<std::string> keys;
    std::string pendingKey;
  };

  bool Open(bool isObject) {
    open_.emplace_back().isObject = isObject;
    if (static_cast<int>(open_.size()) > maxDepth_) {
      return Fail("nesting deeper than " + std::to_string(maxDepth_) + " levels");
    }
    return true;
  }
  Scope Close() {
    Scope scope = std::move(open_.back());
    open_.pop_back();
    return scope;
  }
  bool Add(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
    } else if (Scope& scope = open_.back(); scope.isObject) {
      scope.members.emplace_back(std::move(scope.pendingKey), std::move(value));
    } else {
      scope.elements.push_back(std::move(value));
    }
    return true;
  }
  bool Fail(std::string message) {
    failure_ = std::move(message);
    return false;
  }

  int maxDepth_;
  std::vector<Scope> open_;
  Json root_;
  std::string failure_;
};

}  // namespace

nlohmann::ordered_json ParseStrict(std::string_view text, int maxDepth) {
  // nlohmann's reader takes a NUL byte for the end of the text and would accept whatever
  // follows it; no JSON text can hold a raw NUL anywhere.
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    throw JsonError("invalid JSON: a NUL byte at offset " + std::to_string(nul));
  }
  StrictBuilder builder(maxDepth);
  if (!Json::sax_parse(text, &builder)) throw JsonError("invalid JSON: " + builder.Failure());
  return builder.TakeRoot();
}

}  // namespace engine::json
