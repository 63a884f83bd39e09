#include "support/fake_playfab_objects.h"

#include "support/fake_playfab_replies.h"

namespace testing_support {
namespace {

bool NamesEntity(const nlohmann::json& body, const std::string& entityId) {
  auto entity = body.find("Entity");
  return entity != body.end() && entity->is_object() && entity->value("Id", "") == entityId &&
         entity->value("Type", "") == "title_player_account";
}

nlohmann::json EntityKey(const std::string& entityId) {
  return {
      {"Id", entityId}, {"Type", "title_player_account"}, {"TypeString", "title_player_account"}};
}

// The stored text of one object to set: its escaped text, or its data written out.
std::optional<std::string> TextOf(const nlohmann::json& object) {
  auto escaped = object.find("EscapedDataObject");
  if (escaped != object.end() && escaped->is_string()) return escaped->get<std::string>();
  auto data = object.find("DataObject");
  if (data != object.end() && !data->is_null()) return data->dump();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> FakePlayFabObjects::Object(const std::string& entityId,
                                                      const std::string& name) const {
  auto entity = entities_.find(entityId);
  if (entity == entities_.end()) return std::nullopt;
  auto object = entity->second.objects.find(name);
  if (object == entity->second.objects.end()) return std::nullopt;
  return object->second;
}

int FakePlayFabObjects::Version(const std::string& entityId) const {
  auto entity = entities_.find(entityId);
  return entity == entities_.end() ? 0 : entity->second.version;
}

TestHttpReply FakePlayFabObjects::Get(const std::string& entityId,
                                      const nlohmann::json& body) const {
  if (!NamesEntity(body, entityId)) return PlayFabReplies::Refused("NotAuthorized");
  bool escape = body.value("EscapeObject", false);
  nlohmann::json objects = nlohmann::json::object();
  auto entity = entities_.find(entityId);
  if (entity != entities_.end()) {
    for (const auto& [name, text] : entity->second.objects) {
      nlohmann::json record{{"ObjectName", name}};
      if (escape)
        record["EscapedDataObject"] = text;
      else
        record["DataObject"] = nlohmann::json::parse(text);
      objects[name] = record;
    }
  }
  return PlayFabReplies::Ok({{"ProfileVersion", Version(entityId)},
                             {"Objects", objects},
                             {"Entity", EntityKey(entityId)}});
}

TestHttpReply FakePlayFabObjects::Set(const std::string& entityId, const nlohmann::json& body) {
  if (!NamesEntity(body, entityId)) return PlayFabReplies::Refused("NotAuthorized");
  auto objects = body.find("Objects");
  if (objects == body.end() || !objects->is_array())
    return PlayFabReplies::Refused("InvalidParams");
  Entity& entity = entities_[entityId];
  auto expected = body.find("ExpectedProfileVersion");
  if (expected != body.end() && (!expected->is_number_integer() || *expected != entity.version))
    return PlayFabReplies::Refused("EntityProfileVersionMismatch");
  for (const auto& object : *objects) {
    auto text = TextOf(object);
    if (text && text->size() > objectLimit_) return PlayFabReplies::Refused("EntityObjectTooLarge");
  }
  nlohmann::json results = nlohmann::json::array();
  bool changed = false;
  for (const auto& object : *objects) {
    std::string name = object.value("ObjectName", "");
    auto text = TextOf(object);
    auto stored = entity.objects.find(name);
    std::string outcome = "None";
    if (object.value("DeleteObject", false) || !text) {
      if (stored != entity.objects.end()) {
        entity.objects.erase(stored);
        outcome = "Deleted";
      }
    } else if (stored == entity.objects.end()) {
      entity.objects[name] = *text;
      outcome = "Created";
    } else if (stored->second != *text) {
      stored->second = *text;
      outcome = "Updated";
    }
    changed = changed || outcome != "None";
    results.push_back({{"ObjectName", name}, {"SetResult", outcome}});
  }
  if (changed) ++entity.version;
  return PlayFabReplies::Ok({{"ProfileVersion", entity.version}, {"SetResults", results}});
}

}  // namespace testing_support

namespace testing_support {

nlohmann::json FakePlayFabObjects::ToJson() const {
  nlohmann::json state = nlohmann::json::object();
  for (const auto& [id, entity] : entities_)
    state[id] = {{"version", entity.version}, {"objects", entity.objects}};
  return state;
}

void FakePlayFabObjects::FromJson(const nlohmann::json& state) {
  entities_.clear();
  for (const auto& [id, entity] : state.items())
    entities_[id] = {entity.at("version").get<int>(),
                     entity.at("objects").get<std::map<std::string, std::string>>()};
}

}  // namespace testing_support
