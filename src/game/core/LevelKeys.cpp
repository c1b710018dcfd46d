/*
 * Finds a level's save keys by passing a Fields visitor through each component's describe, so no
 * component has to be started. The visitor picks out four known name fields and builds their keys
 * with the SaveKeys helpers. Results gather in one set, where repeated names collapse.
 */
#include "game/core/LevelKeys.h"

#include <string_view>
#include <variant>

#include "game/core/SaveKeys.h"
#include "platform/scene/Fields.h"

namespace depot {

namespace {

// Collects the keys built from the name fields of one component's description.
class NameFieldReader : public Fields {
  public:
    explicit NameFieldReader(KeyNames& keys) : keys_(keys) {}

  protected:
    void Field(const FieldInfo& field) override {
        auto* const* text = std::get_if<std::string*>(&field.value);
        // Names that the scene cannot set, fields that are not strings and empty names are
        // skipped. An empty name would otherwise yield a bare "Price" key shared by unrelated
        // zones.
        if (!field.sceneSettable || text == nullptr || (*text)->empty()) {
            return;
        }
        const std::string& name = **text;
        if (field.name == "machineName") {
            keys_.insert(name);
            keys_.insert(keys::MachinePrice(name));
        } else if (field.name == "officeName") {
            keys_.insert(name);
            keys_.insert(keys::OfficePrice(name));
        } else if (field.name == "bonusName") {
            keys_.insert(name);
            keys_.insert(keys::BonusPrice(name));
        } else if (field.name == "taskName") {
            keys_.insert(keys::TaskProgress(name));
            keys_.insert(keys::TaskCollectStatus(name));
        }
    }

  private:
    KeyNames& keys_;
};

}  // namespace

KeyNames NamedKeysOfLevel(const Scene& level) {
    KeyNames keys;
    // The reader holds a reference to the set, so the set is declared first and must outlive it.
    NameFieldReader reader(keys);
    for (const auto& object : level.objects()) {
        for (const auto& component : object->components()) {
            component->describe(reader);
        }
    }
    return keys;
}

}  // namespace depot
