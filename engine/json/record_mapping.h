#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/json/json_error.h"

namespace engine::json {

// Plain records mapped to JSON objects by field name. A record lists its fields once:
//   static constexpr auto Fields() { return std::tuple{Field("error", &ServiceError::error)}; }
// Reading ignores members the record lacks and keeps the defaults of fields the JSON lacks; a
// member of the wrong type fails. Writing writes every field in the listed order, an absent text
// as "" and an absent record as one of defaults.
template <class Record, class Member>
struct RecordField {
  const char* name;
  Member Record::*member;
};

template <class Record, class Member>
constexpr RecordField<Record, Member> Field(const char* name, Member Record::*member) {
  return {name, member};
}

template <class T>
concept MappedRecord = requires {
  T::Fields();
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <MappedRecord R>
R ReadRecord(const nlohmann::ordered_json& object);
template <MappedRecord R>
nlohmann::ordered_json WriteRecord(const R& record);

template <class T>
void ReadValue(const nlohmann::ordered_json& json, T& out, const char* name) {
  auto wrong = [name](const char* expected) {
    return JsonError(std::string("member \"") + name + "\" is not " + expected);
  };
  if constexpr (IsOptional<T>::value) {
    if (json.is_null()) {
      out.reset();
      return;
    }
    typename T::value_type value{};
    ReadValue(json, value, name);
    out = std::move(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!json.is_string()) throw wrong("a text");
    out = json.get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) throw wrong("a flag");
    out = json.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (json.is_number_unsigned()) {
      auto value = json.get<std::uint64_t>();
      if (value > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
        throw wrong("in range");
      out = static_cast<T>(value);
    } else if (json.is_number_integer()) {
      auto value = json.get<std::int64_t>();
      if (value < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          value > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
        throw wrong("in range");
      out = static_cast<T>(value);
    } else {
      throw wrong("a whole number");
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!json.is_number() || !std::isfinite(json.get<double>())) throw wrong("a finite number");
    out = json.get<T>();
  } else if constexpr (IsVector<T>::value) {
    if (!json.is_array()) throw wrong("a list");
    out.clear();
    for (const auto& element : json) {
      typename T::value_type value{};
      ReadValue(element, value, name);
      out.push_back(std::move(value));
    }
  } else {
    static_assert(MappedRecord<T>, "a field must be a text, flag, number, list or record");
    if (!json.is_object()) throw wrong("an object");
    out = ReadRecord<T>(json);
  }
}

template <class T>
nlohmann::ordered_json WriteValue(const T& value) {
  if constexpr (IsOptional<T>::value) {
    return value ? WriteValue(*value) : WriteValue(typename T::value_type{});
  } else if constexpr (IsVector<T>::value) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& element : value) list.push_back(WriteValue(element));
    return list;
  } else if constexpr (MappedRecord<T>) {
    return WriteRecord(value);
  } else {
    return nlohmann::ordered_json(value);
  }
}

// Throws JsonError when object is not an object or a member has the wrong type.
template <MappedRecord R>
R ReadRecord(const nlohmann::ordered_json& object) {
  if (!object.is_object()) throw JsonError("a record must be a JSON object");
  R record{};
  std::apply(
      [&](const auto&... field) {
        (
            [&] {
              auto member = object.find(field.name);
              if (member != object.end()) ReadValue(*member, record.*(field.member), field.name);
            }(),
            ...);
      },
      R::Fields());
  return record;
}

template <MappedRecord R>
nlohmann::ordered_json WriteRecord(const R& record) {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  std::apply(
      [&](const auto&... field) {
        ((object[field.name] = WriteValue(record.*(field.member))), ...);
      },
      R::Fields());
  return object;
}

}  // namespace engine::json
