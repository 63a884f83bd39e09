#include "engine/json/unique_object.h"

#include <iterator>

namespace engine::json {

nlohmann::ordered_json ObjectOfUniqueMembers(Members members) {
  using Object = nlohmann::ordered_json::object_t;
  nlohmann::ordered_json object(nlohmann::ordered_json::value_t::object);
  object.get_ref<Object&>() =
      Object(std::make_move_iterator(members.begin()), std::make_move_iterator(members.end()));
  return object;
}

}  // namespace engine::json
