#pragma once

#include <string>

#include <nlohmann/json.hpp>

// The one spelling of a JSON value that the cloud save stores and compares: no white space,
// object keys sorted by UTF-16 unit, a fixed escape table, integers in plain decimal and
// non-integral numbers in their shortest round-trip form with a decimal point or exponent, so
// 1 and 1.0 stay apart. Throws engine::json::JsonError for a non-finite number, text that is not
// well-formed UTF-8 and binary values.
namespace CanonicalJson {

std::string Write(const nlohmann::ordered_json& value);

}  // namespace CanonicalJson
