// SceneReader: builds one scene from its parsed scene file and the prefab files it uses.
// It reads every object and template with its components and field values, expands prefab
// instances with their overrides, and resolves references by path once every object exists,
// so a reference may name an object further down the file. The first problem stops the reading
// and comes back as a LoadError. One reader reads one scene; SceneLoader drives it.
// Depends on: scene (Scene, GameObject, Fields), loader (ComponentTypes, JsonValues).
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/loader/ComponentTypes.h"
#include "platform/loader/Result.h"
#include "platform/scene/Scene.h"

namespace depot {

class SceneReader {
  public:
    SceneReader(const ComponentTypes& types, std::filesystem::path prefabFolder);

    // `file` is how errors name the scene file. The scene is not brought to life.
    Result<std::unique_ptr<Scene>> Read(Engine& engine, int buildIndex,
                                        const nlohmann::json& document, const std::string& file);

  private:
    // The root of a prefab instance, which "./" paths inside it start from.
    struct Scope {
        GameObject* root = nullptr;
    };
    // Where an entry is read from: the file, the chain of prefab instances that led there, and
    // the instance that "./" paths refer to (none outside prefabs).
    struct Origin {
        std::string file;
        std::string usedBy;
        Scope* scope = nullptr;
    };
    struct Problem {
        std::string pointer;
        std::string message;
    };
    // A field is known by its component and name; setting it again (an override) voids the
    // references read for it before.
    using FieldKey = std::pair<const Component*, std::string>;
    using Assign = std::function<std::optional<Problem>(GameObject& target)>;
    struct PendingReference {
        const Origin* origin;
        std::string pointer;
        std::string path;
        FieldKey field;
        int generation;
        Assign assign;
    };

    bool Fail(const Origin& origin, std::string pointer, std::string message);
    bool CheckObject(const nlohmann::json& entry, const std::string& pointer, const Origin& origin);
    bool CheckKeys(const nlohmann::json& entry, const std::string& pointer, const Origin& origin,
                   std::span<const std::string_view> allowed, std::string_view what);
    template <class T>
    bool ReadOptional(const nlohmann::json& entry, std::string_view key, T& out,
                      const std::string& pointer, const Origin& origin);
    std::optional<std::string> ReadName(const nlohmann::json& entry, const std::string& pointer,
                                        const Origin& origin);

    // Objects and prefab instances.
    bool ReadEntries(const nlohmann::json& list, const std::string& pointer, const Origin& origin,
                     GameObject* parent, bool live);
    GameObject* ReadEntry(const nlohmann::json& entry, const std::string& pointer,
                          const Origin& origin, GameObject* parent, bool live);
    GameObject* ReadObject(const nlohmann::json& entry, const std::string& pointer,
                           const Origin& origin, GameObject* parent, bool live);
    GameObject* ReadInstance(const nlohmann::json& entry, const std::string& pointer,
                             const Origin& origin, GameObject* parent, bool live);
    const nlohmann::json* Prefab(const std::string& name, const std::string& pointer,
                                 const Origin& origin);
    bool ApplyOverrides(GameObject& root, const nlohmann::json& overrides,
                        const std::string& pointer, const Origin& origin,
                        const std::string& prefabName);
    bool ReadProperties(GameObject& object, const nlohmann::json& entry, const std::string& pointer,
                        const Origin& origin);

    // Components and their fields.
    bool ReadComponents(GameObject& object, const nlohmann::json& list, const std::string& pointer,
                        const Origin& origin);
    bool ReadComponentValues(Component& component, const nlohmann::json& values,
                             const std::string& pointer, const Origin& origin, bool skipType);
    bool ReadField(Component& component, const FieldInfo& field, const nlohmann::json& value,
                   const std::string& pointer, const Origin& origin);
    template <class T>
    bool ReadKind(const FieldKey& key, T* field, const nlohmann::json& value,
                  const std::string& pointer, const Origin& origin);
    template <class T>
    bool ReadKind(const FieldKey& key, std::vector<T>* list, const nlohmann::json& value,
                  const std::string& pointer, const Origin& origin);
    bool ReadKind(const FieldKey& key, ObjectRef* ref, const nlohmann::json& value,
                  const std::string& pointer, const Origin& origin);
    bool ReadKind(const FieldKey& key, std::vector<ObjectRef>* list, const nlohmann::json& value,
                  const std::string& pointer, const Origin& origin);
    bool ReadKind(const FieldKey& key, const ComponentRefField& ref, const nlohmann::json& value,
                  const std::string& pointer, const Origin& origin);
    bool ReadKind(const FieldKey& key, const ComponentRefListField& list,
                  const nlohmann::json& value, const std::string& pointer, const Origin& origin);
    bool ReadKind(const FieldKey& key, const ChoiceField& choice, const nlohmann::json& value,
                  const std::string& pointer, const Origin& origin);
    bool ReadKind(const FieldKey& key, std::vector<MethodBinding>* bindings,
                  const nlohmann::json& value, const std::string& pointer, const Origin& origin);

    // References.
    bool ReadReference(const FieldKey& key, const nlohmann::json& value, const std::string& pointer,
                       const Origin& origin, const std::function<void()>& clear, Assign assign);
    void BeginField(const FieldKey& key);
    bool ResolveReferences();
    GameObject* Find(const PendingReference& reference, std::string& whyNot) const;

    const ComponentTypes* types_;
    std::filesystem::path prefabFolder_;
    Scene* scene_ = nullptr;
    std::deque<Scope> scopes_;
    std::deque<Origin> origins_;
    std::map<std::string, nlohmann::json> prefabs_;  // read once per scene
    std::vector<std::string> prefabsBeingRead_;      // to find cycles
    std::vector<PendingReference> references_;
    std::map<FieldKey, int> generations_;
    std::optional<LoadError> error_;
};

}  // namespace depot
