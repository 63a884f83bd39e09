/*
 * Sorts a captured exception by rethrowing it and letting the catch clauses pick its type. The
 * pointer must not be null, which std::rethrow_exception does not accept.
 */
#include "parent_area/settings_failure.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

#include "engine/async/operation_canceled.h"
#include "membership/transport/membership_exception.h"

namespace {

std::string Demangled(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  // __cxa_demangle allocates its result with malloc, hence free, which also accepts the null of a
  // failed call.
  std::free(demangled);
  return name;
}

std::string TypeName(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& failure) {
    // Through a reference to a polymorphic type, typeid names the type actually thrown, not
    // std::exception.
    return Demangled(typeid(failure));
  } catch (...) {
    return "unknown failure";
  }
}

}  // namespace

bool SettingsFailure::IsCancellation(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const engine::OperationCanceled&) {
    return true;
  } catch (...) {
    return false;
  }
}

std::optional<std::string> SettingsFailure::Code(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const MembershipException& failure) {
    return failure.Code();
  } catch (...) {
    return std::nullopt;
  }
}

std::string SettingsFailure::Describe(std::exception_ptr error) {
  auto code = Code(error);
  return code ? *code : TypeName(error);
}
