// Sections: checks and small readers; objects and prefab instances; components and fields;
// references.
#include "platform/loader/SceneReader.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <variant>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/engine/Engine.h"
#include "platform/loader/FieldList.h"
#include "platform/loader/JsonFile.h"
#include "platform/loader/JsonValues.h"

namespace depot {

namespace {

// CheckKeys compares entries against these lists. A key outside its list fails the load, and the
// message prints the list in the order given here.
constexpr std::array<std::string_view, 3> kSceneKeys{"name", "objects", "templates"};
constexpr std::array<std::string_view, 8> kObjectKeys{
    "name", "tag", "active", "position", "rotation", "scale", "components", "children"};
// An instance has no "tag" or "components" of its own: both are changed through "overrides", where
// the empty path stands for the instance's root.
constexpr std::array<std::string_view, 8> kInstanceKeys{
    "prefab", "name", "active", "position", "rotation", "scale", "overrides", "children"};
// An override changes an existing object; it cannot rename it or give it children.
constexpr std::array<std::string_view, 6> kOverrideKeys{"active",   "tag",   "position",
                                                        "rotation", "scale", "components"};
// For a binding this list serves twice: other keys are refused, and each of these three must be
// present.
constexpr std::array<std::string_view, 3> kBindingKeys{"target", "component", "method"};
// Keys of a component entry besides its fields.
constexpr std::string_view kTypeKey = "type";
// ReadComponentValues handles this key before it looks up fields, so a component field of the same
// name could not be set from a file.
constexpr std::string_view kEnabledKey = "enabled";
// In a reference, "." is the root of the prefab instance and "./Arm" an object below that root;
// other paths start from the scene.
constexpr std::string_view kRelativeRoot = ".";
constexpr std::string_view kRelativePrefix = "./";

// Lists the settable fields alone, so that the message for an unknown field does not suggest a
// name the next check would refuse.
std::string KnownFields(const FieldList& list) {
    std::vector<std::string_view> names;
    for (const FieldInfo& field : list.fields()) {
        if (field.sceneSettable) {
            names.push_back(field.name);
        }
    }
    if (names.empty()) {
        return " (it has no fields a scene can set)";
    }
    return fmt::format(" (its fields: {})", fmt::join(names, ", "));
}

// Compares the exact type name. When an object holds two components of one type, overrides and
// button bindings reach the first one.
Component* FirstOfType(const GameObject& object, std::string_view typeName) {
    for (const auto& component : object.components()) {
        if (component->TypeName() == typeName) {
            return component.get();
        }
    }
    return nullptr;
}

}  // namespace

// Keeps a pointer to `types`, which must therefore outlive the reader.
SceneReader::SceneReader(const ComponentTypes& types, std::filesystem::path prefabFolder)
    : types_(&types), prefabFolder_(std::move(prefabFolder)) {}

// Works in two passes: the first creates the objects and templates with their components and notes
// each reference as a path, the second turns the paths into pointers. A false from any step means
// that `error_` is set, so it can be dereferenced here. On failure the half-built scene is
// destroyed with the local unique_ptr.
Result<std::unique_ptr<Scene>> SceneReader::Read(Engine& engine, int buildIndex,
                                                 const nlohmann::json& document,
                                                 const std::string& file) {
    // Pending references keep the address of their origin while prefab instances add further ones,
    // so `origins_` must not move its elements.
    const Origin& origin = origins_.emplace_back(Origin{file, "", nullptr});
    if (!CheckObject(document, "", origin) ||
        !CheckKeys(document, "", origin, kSceneKeys, "a scene file")) {
        return *error_;
    }
    // The default name is the file name without its extension, "level1" for "level1.json"; a
    // "name" in the document replaces it.
    std::string name = std::filesystem::path(file).stem().string();
    if (!ReadOptional(document, "name", name, "", origin)) {
        return *error_;
    }
    auto scene = std::make_unique<Scene>(engine, std::move(name), buildIndex);
    scene_ = scene.get();
    // The && chain stops at the first failure. References come last because a path may name an
    // object listed further down in the file.
    const bool read = (!document.contains("objects") ||
                       ReadEntries(document["objects"], "/objects", origin, nullptr, true)) &&
                      (!document.contains("templates") ||
                       ReadEntries(document["templates"], "/templates", origin, nullptr, false)) &&
                      ResolveReferences();
    // The reader borrows the scene just for the two passes; after this the caller owns it.
    scene_ = nullptr;
    if (!read) {
        return *error_;
    }
    return scene;
}

// ---- Checks and small readers ------------------------------------------------------------

namespace {

// Why a field read is outside its range, or nothing.
std::optional<std::string> OutOfRange(const FieldInfo& field) {
    // A field without a range takes whatever its reader accepted.
    if (!field.range) {
        return std::nullopt;
    }
    const FieldRange range = *field.range;
    // Both ends belong to the range. Written as a negation, the test also counts a NaN as outside,
    // since each comparison with it is false.
    const auto outside = [&](float number) {
        return !(number >= range.least && number <= range.most);
    };
    bool out = false;
    if (const auto* number = std::get_if<float*>(&field.value)) {
        out = outside(**number);
    } else if (const auto* vector = std::get_if<glm::vec3*>(&field.value)) {
        // Each axis must lie within the range: with 0 to 1, the value (0.5, 2, 0) is refused for
        // its y.
        out = outside((*vector)->x) || outside((*vector)->y) || outside((*vector)->z);
    }
    if (!out) {
        return std::nullopt;
    }
    return fmt::format("\"{}\" must lie between {} and {}", field.name, range.least, range.most);
}

}  // namespace

// Returns false so that a check can end with `return Fail(...)`. For a place inside a prefab file
// the message also says which instance led there, because the same file can be read for many
// instances.
bool SceneReader::Fail(const Origin& origin, std::string pointer, std::string message) {
    if (!origin.usedBy.empty()) {
        message += " (in " + origin.usedBy + ")";
    }
    // The first problem stays: a later call does not replace it.
    if (!error_) {
        error_ = LoadError{origin.file, ShownPlace(std::move(pointer)), std::move(message)};
    }
    return false;
}

// Comes before lookups by key. On an array, items() would hand out the indices as keys and lead to
// a misleading "unknown key" error.
bool SceneReader::CheckObject(const nlohmann::json& entry, const std::string& pointer,
                              const Origin& origin) {
    if (!entry.is_object()) {
        return Fail(origin, pointer, "expected an object {...}, got " + DescribeJson(entry));
    }
    return true;
}

// Refuses keys that nothing would read, so a misspelt "positon" stops the load instead of leaving
// the object at its default position.
bool SceneReader::CheckKeys(const nlohmann::json& entry, const std::string& pointer,
                            const Origin& origin, std::span<const std::string_view> allowed,
                            std::string_view what) {
    for (const auto& [key, value] : entry.items()) {
        if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) {
            return Fail(origin, PointerTo(pointer, key),
                        fmt::format("unknown key \"{}\" in {} (expected {})", key, what,
                                    fmt::join(allowed, ", ")));
        }
    }
    return true;
}

// A missing key counts as success and leaves `out` alone, so callers put the default there
// beforehand. A key that must be present needs a contains() check of its own.
template <class T>
bool SceneReader::ReadOptional(const nlohmann::json& entry, std::string_view key, T& out,
                               const std::string& pointer, const Origin& origin) {
    const auto found = entry.find(key);
    if (found == entry.end()) {
        return true;
    }
    if (auto problem = ReadValue(*found, out)) {
        return Fail(origin, PointerTo(pointer, key), *problem);
    }
    return true;
}

// An empty result means that Fail has already been called, so the caller just returns.
std::optional<std::string> SceneReader::ReadName(const nlohmann::json& entry,
                                                 const std::string& pointer, const Origin& origin) {
    std::string name;
    if (!entry.contains("name")) {
        Fail(origin, pointer, "an object needs a \"name\"");
        return std::nullopt;
    }
    if (!ReadOptional(entry, "name", name, pointer, origin)) {
        return std::nullopt;
    }
    // "/" separates the names in object paths such as "./Arm/Hand"; an object named "a/b" could
    // not be told from a child "b" of "a".
    if (name.empty() || name.find('/') != std::string::npos) {
        Fail(origin, PointerTo(pointer, "name"),
             fmt::format("an object name must be non-empty and free of '/', got \"{}\"", name));
        return std::nullopt;
    }
    return name;
}

// ---- Objects and prefab instances ----------------------------------------------------------

bool SceneReader::ReadEntries(const nlohmann::json& list, const std::string& pointer,
                              const Origin& origin, GameObject* parent, bool live) {
    if (!list.is_array()) {
        return Fail(origin, pointer, "expected an array [...], got " + DescribeJson(list));
    }
    // Each entry gets its own pointer, "/objects" and index 2 giving "/objects/2". The walk goes
    // depth first: ReadEntry descends into an entry's children before the next entry is read.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!ReadEntry(list[i], PointerTo(pointer, i), origin, parent, live)) {
            return false;
        }
    }
    return true;
}

// The key "prefab" alone decides how an entry is read. The document of a prefab file passes
// through here as well, so the root of a prefab may itself be an instance of another prefab. Null
// means that the error is already stored.
GameObject* SceneReader::ReadEntry(const nlohmann::json& entry, const std::string& pointer,
                                   const Origin& origin, GameObject* parent, bool live) {
    if (!CheckObject(entry, pointer, origin)) {
        return nullptr;
    }
    return entry.contains("prefab") ? ReadInstance(entry, pointer, origin, parent, live)
                                    : ReadObject(entry, pointer, origin, parent, live);
}

// The name is checked before the object is created. After a later failure the object stays behind
// in the scene, which Read then discards as a whole, so nothing is undone here.
GameObject* SceneReader::ReadObject(const nlohmann::json& entry, const std::string& pointer,
                                    const Origin& origin, GameObject* parent, bool live) {
    if (!CheckKeys(entry, pointer, origin, kObjectKeys, "an object")) {
        return nullptr;
    }
    std::optional<std::string> name = ReadName(entry, pointer, origin);
    if (!name) {
        return nullptr;
    }
    // `live` is handed down to the children unchanged, so a tree consists wholly of scene objects
    // or wholly of templates.
    GameObject& object = live ? scene_->CreateObject(std::move(*name), parent)
                              : scene_->CreateTemplate(std::move(*name), parent);
    if (!ReadProperties(object, entry, pointer, origin)) {
        return nullptr;
    }
    if (entry.contains("components") &&
        !ReadComponents(object, entry["components"], PointerTo(pointer, "components"), origin)) {
        return nullptr;
    }
    if (entry.contains("children") &&
        !ReadEntries(entry["children"], PointerTo(pointer, "children"), origin, &object, live)) {
        return nullptr;
    }
    return &object;
}

// The instance takes its name, transform and active flag from its entry, then its overrides
// change the prefab's objects, then its extra children join its root.
GameObject* SceneReader::ReadInstance(const nlohmann::json& entry, const std::string& pointer,
                                      const Origin& origin, GameObject* parent, bool live) {
    if (!CheckKeys(entry, pointer, origin, kInstanceKeys, "a prefab instance")) {
        return nullptr;
    }
    std::string prefabName;
    // ReadEntry calls this method when the key "prefab" exists, so here ReadOptional can fail on a
    // wrong kind but not pass over a missing key.
    if (!ReadOptional(entry, "prefab", prefabName, pointer, origin)) {
        return nullptr;
    }
    // The name is optional for an instance: without it the root keeps the name given in the prefab
    // file.
    std::optional<std::string> name;
    if (entry.contains("name")) {
        name = ReadName(entry, pointer, origin);
        if (!name) {
            return nullptr;
        }
    }
    const std::string prefabPointer = PointerTo(pointer, "prefab");
    // `prefabsBeingRead_` is the chain of prefabs whose documents are open now. If a contains b
    // and b contains a, the chain is a, b when a comes up again, and the message reads "prefab
    // cycle: a uses b uses a". Without this check the reading would recurse without end.
    if (std::find(prefabsBeingRead_.begin(), prefabsBeingRead_.end(), prefabName) !=
        prefabsBeingRead_.end()) {
        Fail(origin, prefabPointer,
             fmt::format("prefab cycle: {} uses {}", fmt::join(prefabsBeingRead_, " uses "),
                         prefabName));
        return nullptr;
    }
    const nlohmann::json* document = Prefab(prefabName, prefabPointer, origin);
    if (!document) {
        return nullptr;
    }

    // Each instance has a scope of its own, so two instances of one prefab resolve "./Arm" to
    // their own arms. The reference is used again after nested instances have added theirs, so
    // `scopes_` must not move its elements.
    Scope& scope = scopes_.emplace_back();
    const std::string shownName = name.value_or(prefabName);
    // Problems inside the prefab name the prefab's file, with the way there appended, such as:
    // prefab instance "Door" at level1.json /objects/2. For nested instances the outer text
    // follows after a comma, the innermost instance first.
    const Origin& inside =
        origins_.emplace_back(Origin{"prefabs/" + prefabName + ".json",
                                     fmt::format("prefab instance \"{}\" at {} {}{}", shownName,
                                                 origin.file, pointer.empty() ? "(root)" : pointer,
                                                 origin.usedBy.empty() ? "" : ", " + origin.usedBy),
                                     &scope});
    // The name is on the chain just while the prefab's own document is read. It is removed before
    // the extra children below, so a child written in this entry may use the same prefab again
    // without counting as a cycle.
    prefabsBeingRead_.push_back(prefabName);
    // The pointer starts empty because places are now counted from the top of the prefab file.
    GameObject* root = ReadEntry(*document, "", inside, parent, live);
    prefabsBeingRead_.pop_back();
    if (!root) {
        return nullptr;
    }
    // The root is known only now. That is early enough for the "./" paths read inside the prefab,
    // as they are looked up in ResolveReferences.
    scope.root = root;
    if (name) {
        root->name = *name;
    }
    // The same reader as for plain objects: it starts from the values the prefab gave the root, so
    // an instance that sets just "position" keeps the prefab's scale, rotation and active flag.
    if (!ReadProperties(*root, entry, pointer, origin)) {
        return nullptr;
    }
    // Overrides and extra children are written in this file but belong to the instance.
    const Origin& here = origins_.emplace_back(Origin{origin.file, origin.usedBy, &scope});
    // Overrides run before the extra children are added, so their paths are matched against the
    // prefab's objects and not against the children of this entry.
    if (entry.contains("overrides") &&
        !ApplyOverrides(*root, entry["overrides"], PointerTo(pointer, "overrides"), here,
                        prefabName)) {
        return nullptr;
    }
    if (entry.contains("children") &&
        !ReadEntries(entry["children"], PointerTo(pointer, "children"), here, root, live)) {
        return nullptr;
    }
    return root;
}

// Parses each prefab once per reader and keeps it by name. ReadInstance walks the returned
// document while nested prefabs are added, so `prefabs_` must leave its elements where they are.
const nlohmann::json* SceneReader::Prefab(const std::string& name, const std::string& pointer,
                                          const Origin& origin) {
    if (auto cached = prefabs_.find(name); cached != prefabs_.end()) {
        return &cached->second;
    }
    const std::filesystem::path path = prefabFolder_ / (name + ".json");
    std::error_code error;
    // An empty name or one with "/" is refused before the disk is asked, with the same "unknown
    // prefab" message as a missing file.
    if (name.empty() || name.find('/') != std::string::npos ||
        !std::filesystem::exists(path, error)) {
        Fail(origin, pointer,
             fmt::format("unknown prefab \"{}\" (no file prefabs/{}.json{})", name, name,
                         error ? ": " + error.message() : ""));
        return nullptr;
    }
    Result<nlohmann::json> document = ReadJsonFile(path, "prefabs/" + name + ".json");
    if (!document) {
        // This error already names the prefab file and the place in it, so it does not go through
        // Fail, which would put the using file in its stead. The place of use is added to the
        // message, and the rule that the first error stays is kept by hand.
        LoadError error = document.error();
        error.message += fmt::format(" (used at {} {})", origin.file, pointer);
        if (!error_) {
            error_ = std::move(error);
        }
        return nullptr;
    }
    return &prefabs_.emplace(name, std::move(*document)).first->second;
}

// Each key is an object path counted from the instance's root, and its value holds the changes for
// that object. They go through the same readers as the first reading, so kinds and ranges are
// checked alike and values that are not named stay.
bool SceneReader::ApplyOverrides(GameObject& root, const nlohmann::json& overrides,
                                 const std::string& pointer, const Origin& origin,
                                 const std::string& prefabName) {
    if (!CheckObject(overrides, pointer, origin)) {
        return false;
    }
    for (const auto& [path, change] : overrides.items()) {
        const std::string changePointer = PointerTo(pointer, path);
        // "" is the root itself; "Arm/Hand" is searched below it.
        GameObject* target = path.empty() ? &root : root.FindChild(path);
        if (!target) {
            return Fail(origin, changePointer,
                        fmt::format("prefab \"{}\" has no object \"{}\"", prefabName, path));
        }
        if (!CheckObject(change, changePointer, origin) ||
            !CheckKeys(change, changePointer, origin, kOverrideKeys, "an override") ||
            !ReadProperties(*target, change, changePointer, origin)) {
            return false;
        }
        if (!change.contains("components")) {
            continue;
        }
        const nlohmann::json& components = change["components"];
        const std::string componentsPointer = PointerTo(changePointer, "components");
        if (!CheckObject(components, componentsPointer, origin)) {
            return false;
        }
        // Here "components" is an object keyed by type name, unlike the array of a plain object.
        // An override changes components that exist and adds none.
        for (const auto& [typeName, values] : components.items()) {
            const std::string valuesPointer = PointerTo(componentsPointer, typeName);
            Component* component = FirstOfType(*target, typeName);
            if (!component) {
                return Fail(origin, valuesPointer,
                            fmt::format("\"{}\" has no {} component", target->Path(), typeName));
            }
            // The type is already the key here, so `skipType` is false and a "type" inside the
            // values is looked up like any other field name.
            if (!CheckObject(values, valuesPointer, origin) ||
                !ReadComponentValues(*component, values, valuesPointer, origin, false)) {
                return false;
            }
        }
    }
    return true;
}

// Takes the object's present values as defaults, reads the entry over them and applies the
// transform and active flag once all five reads have succeeded. This lets objects, instances and
// overrides share it: a key that is left out changes nothing. The tag is the exception to the late
// step, being read straight into the object.
bool SceneReader::ReadProperties(GameObject& object, const nlohmann::json& entry,
                                 const std::string& pointer, const Origin& origin) {
    bool active = object.activeSelf();
    glm::vec3 position = object.transform.localPosition();
    // Unlike its neighbours this does not start from the object's present value, so it must be
    // applied just when the key exists. Otherwise an override that sets only "position" would turn
    // the object back to zero rotation.
    glm::vec3 rotation{0.0f};
    glm::vec3 scale = object.transform.localScale();
    const bool read = ReadOptional(entry, "tag", object.tag, pointer, origin) &&
                      ReadOptional(entry, "active", active, pointer, origin) &&
                      ReadOptional(entry, "position", position, pointer, origin) &&
                      ReadOptional(entry, "rotation", rotation, pointer, origin) &&
                      ReadOptional(entry, "scale", scale, pointer, origin);
    if (!read) {
        return false;
    }
    object.SetActive(active);
    object.transform.SetLocalPosition(position);
    object.transform.SetLocalScale(scale);
    if (entry.contains("rotation")) {
        // The file gives the rotation as three angles in degrees.
        object.transform.SetLocalRotation(EulerDegrees(rotation));
    }
    return true;
}

// ---- Components and fields -----------------------------------------------------------------

bool SceneReader::ReadComponents(GameObject& object, const nlohmann::json& list,
                                 const std::string& pointer, const Origin& origin) {
    if (!list.is_array()) {
        return Fail(origin, pointer, "expected an array [...], got " + DescribeJson(list));
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        const std::string entryPointer = PointerTo(pointer, i);
        if (!CheckObject(entry, entryPointer, origin)) {
            return false;
        }
        std::string typeName;
        // Checked on its own because ReadOptional treats a missing key as success and would leave
        // the type name empty.
        if (!entry.contains(kTypeKey)) {
            return Fail(origin, entryPointer, "a component needs a \"type\"");
        }
        if (!ReadOptional(entry, kTypeKey, typeName, entryPointer, origin)) {
            return false;
        }
        std::unique_ptr<Component> made = types_->Create(typeName);
        if (!made) {
            return Fail(origin, PointerTo(entryPointer, kTypeKey),
                        fmt::format("unknown component type \"{}\"", typeName));
        }
        // Attached before its values are read: the field pointers and the pending references lead
        // into this component, which the object keeps alive from here on.
        Component& component = object.AttachComponent(std::move(made));
        // The fields stand next to "type" in the same entry, so that key has to be skipped.
        if (!ReadComponentValues(component, entry, entryPointer, origin, true)) {
            return false;
        }
    }
    return true;
}

// Sets the named fields of a component, for its first reading as well as for an override. The
// component describes its fields into a FieldList, and each key is matched against that list;
// fields without a key keep their values. nlohmann::json keeps members sorted by key, so the
// fields are set in that order and not in the order of the file.
bool SceneReader::ReadComponentValues(Component& component, const nlohmann::json& values,
                                      const std::string& pointer, const Origin& origin,
                                      bool skipType) {
    const FieldList list(component);
    for (const auto& [key, value] : values.items()) {
        if (skipType && key == kTypeKey) {
            continue;
        }
        const std::string valuePointer = PointerTo(pointer, key);
        if (key == kEnabledKey) {
            bool enabled = component.enabled;
            if (auto problem = ReadValue(value, enabled)) {
                return Fail(origin, valuePointer, *problem);
            }
            component.enabled = enabled;
            continue;
        }
        const FieldInfo* field = list.Find(key);
        if (!field) {
            return Fail(origin, valuePointer,
                        fmt::format("{} has no field \"{}\"{}", component.TypeName(), key,
                                    KnownFields(list)));
        }
        // Kept apart from the unknown-field case so that the author learns the name is right but
        // the field cannot be set from a file.
        if (!field->sceneSettable) {
            return Fail(origin, valuePointer,
                        fmt::format("\"{}\" of {} is runtime state; a scene cannot set it", key,
                                    component.TypeName()));
        }
        if (!ReadField(component, *field, value, valuePointer, origin)) {
            return false;
        }
    }
    return true;
}

// std::visit calls the ReadKind overload for the kind of pointer or accessor that the field holds.
// A new kind of field therefore needs an overload, or one of the templates must fit it.
bool SceneReader::ReadField(Component& component, const FieldInfo& field,
                            const nlohmann::json& value, const std::string& pointer,
                            const Origin& origin) {
    // Component and field name together identify the field across repeated readings. The name is
    // copied because pending references keep the key after the FieldList is gone.
    const FieldKey key{&component, std::string(field.name)};
    if (!std::visit([&](const auto& kind) { return ReadKind(key, kind, value, pointer, origin); },
                    field.value)) {
        return false;
    }
    // The check looks at the field itself, so it has to follow the read. A refused value is
    // already in the component by then, but the failure discards the scene with it.
    if (auto problem = OutOfRange(field)) {
        return Fail(origin, pointer, *problem);
    }
    return true;
}

// Plain values: the type of the field selects the ReadValue overload. The key is not needed, since
// nothing here waits for ResolveReferences.
template <class T>
bool SceneReader::ReadKind(const FieldKey& /*key*/, T* field, const nlohmann::json& value,
                           const std::string& pointer, const Origin& origin) {
    if (auto problem = ReadValue(value, *field)) {
        return Fail(origin, pointer, *problem);
    }
    return true;
}

// A list is replaced, not extended: [1] read over [4, 5, 6] leaves [1], and [] empties it. The
// elements are gathered apart, so a bad one leaves the old list in place, and the error points at
// that element.
template <class T>
bool SceneReader::ReadKind(const FieldKey& /*key*/, std::vector<T>* list,
                           const nlohmann::json& value, const std::string& pointer,
                           const Origin& origin) {
    if (!value.is_array()) {
        return Fail(origin, pointer, "expected an array [...], got " + DescribeJson(value));
    }
    std::vector<T> read(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (auto problem = ReadValue(value[i], read[i])) {
            return Fail(origin, PointerTo(pointer, i), *problem);
        }
    }
    *list = std::move(read);
    return true;
}

// BeginField comes first even when the new value is null. Say a prefab sets "./Door" and an
// override sets null: without the new generation, the earlier path would still be resolved and put
// the door back.
bool SceneReader::ReadKind(const FieldKey& key, ObjectRef* ref, const nlohmann::json& value,
                           const std::string& pointer, const Origin& origin) {
    BeginField(key);
    return ReadReference(
        key, value, pointer, origin, [ref] { *ref = ObjectRef(); },
        [ref](GameObject& target) -> std::optional<Problem> {
            *ref = &target;
            return std::nullopt;
        });
}

bool SceneReader::ReadKind(const FieldKey& key, std::vector<ObjectRef>* list,
                           const nlohmann::json& value, const std::string& pointer,
                           const Origin& origin) {
    // Called once for the whole list. A call per element would make the earlier elements of the
    // same list outdated, and just the last would be resolved.
    BeginField(key);
    if (!value.is_array()) {
        return Fail(origin, pointer, "expected an array [...], got " + DescribeJson(value));
    }
    // All slots are made now because each path fills its slot by index later. [null, "Door"] gives
    // two slots, and the first stays empty, which is why the clear function has nothing to do.
    list->assign(value.size(), ObjectRef());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const bool read = ReadReference(
            key, value[i], PointerTo(pointer, i), origin, [] {},
            [list, i](GameObject& target) -> std::optional<Problem> {
                (*list)[i] = &target;
                return std::nullopt;
            });
        if (!read) {
            return false;
        }
    }
    return true;
}

// The path names an object, and the field receives the first of its components that `accepts`
// agrees to. Whether there is one is known only when the path is resolved, so the lambda carries
// the pointer along for its error.
bool SceneReader::ReadKind(const FieldKey& key, const ComponentRefField& ref,
                           const nlohmann::json& value, const std::string& pointer,
                           const Origin& origin) {
    BeginField(key);
    return ReadReference(
        key, value, pointer, origin, [ref] { ref.ref->set(nullptr); },
        [ref, pointer](GameObject& target) -> std::optional<Problem> {
            for (const auto& component : target.components()) {
                if (ref.accepts(*component)) {
                    ref.ref->set(component.get());
                    return std::nullopt;
                }
            }
            // Returned instead of passed to Fail, because the origin is kept in the pending
            // reference and ResolveReferences adds it.
            return Problem{pointer,
                           fmt::format("\"{}\" has no {} component", target.Path(), ref.typeName)};
        });
}

bool SceneReader::ReadKind(const FieldKey& key, const ComponentRefListField& list,
                           const nlohmann::json& value, const std::string& pointer,
                           const Origin& origin) {
    BeginField(key);
    if (!value.is_array()) {
        return Fail(origin, pointer, "expected an array [...], got " + DescribeJson(value));
    }
    // Emptied first so that nothing of an earlier reading remains. When [null, "B"] replaces a
    // list, the null slot is not touched again and would otherwise keep its old component.
    list.resize(0);
    list.resize(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string elementPointer = PointerTo(pointer, i);
        const bool read = ReadReference(
            key, value[i], elementPointer, origin, [] {},
            [list, i, elementPointer](GameObject& target) -> std::optional<Problem> {
                // Same rule as for a single reference: the first accepted component wins. The
                // error names the element, for example ".../targets/1", and not the list.
                for (const auto& component : target.components()) {
                    if (list.accepts(*component)) {
                        list.at(i).set(component.get());
                        return std::nullopt;
                    }
                }
                return Problem{elementPointer, fmt::format("\"{}\" has no {} component",
                                                           target.Path(), list.typeName)};
            });
        if (!read) {
            return false;
        }
    }
    return true;
}

// Stores the index of the matching name: with the names "low" and "high", "high" sets 1. A choice
// needs no second pass, so an unknown name fails at once.
bool SceneReader::ReadKind(const FieldKey& /*key*/, const ChoiceField& choice,
                           const nlohmann::json& value, const std::string& pointer,
                           const Origin& origin) {
    int chosen = choice.get();
    if (auto problem = ReadChoice(value, choice.names, chosen)) {
        return Fail(origin, pointer, *problem);
    }
    choice.set(chosen);
    return true;
}

// [{"target": path, "component": type name, "method": bindable method}, ...]
bool SceneReader::ReadKind(const FieldKey& key, std::vector<MethodBinding>* bindings,
                           const nlohmann::json& value, const std::string& pointer,
                           const Origin& origin) {
    BeginField(key);
    if (!value.is_array()) {
        return Fail(origin, pointer, "expected an array [...], got " + DescribeJson(value));
    }
    // Replaces all earlier bindings with empty ones, one for each entry, so that the lambdas below
    // can find theirs by index.
    bindings->assign(value.size(), MethodBinding{});
    for (std::size_t i = 0; i < value.size(); ++i) {
        const nlohmann::json& entry = value[i];
        const std::string entryPointer = PointerTo(pointer, i);
        if (!CheckObject(entry, entryPointer, origin) ||
            !CheckKeys(entry, entryPointer, origin, kBindingKeys, "a button binding")) {
            return false;
        }
        // ReadOptional would pass over a missing key, so presence is checked for all three before
        // any is read.
        for (std::string_view required : kBindingKeys) {
            if (!entry.contains(required)) {
                return Fail(origin, entryPointer,
                            fmt::format("a button binding needs a \"{}\"", required));
            }
        }
        MethodBinding& binding = (*bindings)[i];
        // Both names are stored in the binding now because the lambda reads them from there when
        // the target is known.
        if (!ReadOptional(entry, "component", binding.component, entryPointer, origin) ||
            !ReadOptional(entry, "method", binding.method, entryPointer, origin)) {
            return false;
        }
        // ReadReference takes null as "no object", which suits a plain reference but would leave a
        // button without a target.
        if (entry["target"].is_null()) {
            return Fail(origin, PointerTo(entryPointer, "target"),
                        "a button binding needs a target object, got null");
        }
        const bool read = ReadReference(
            key, entry["target"], PointerTo(entryPointer, "target"), origin, [] {},
            [bindings, i, entryPointer](GameObject& target) -> std::optional<Problem> {
                // Runs in ResolveReferences. By then the target has its components, whether it
                // stands before or after the button in the file.
                MethodBinding& bound = (*bindings)[i];
                bound.target = &target;
                Component* component = FirstOfType(target, bound.component);
                if (!component) {
                    return Problem{
                        PointerTo(entryPointer, "component"),
                        fmt::format("\"{}\" has no {} component", target.Path(), bound.component)};
                }
                // Built to ask the target component for its method names; HasMethod compares them
                // exactly, and the message lists them.
                const FieldList list(*component);
                if (!list.HasMethod(bound.method)) {
                    return Problem{PointerTo(entryPointer, "method"),
                                   fmt::format("{} has no bindable method \"{}\" (its methods: {})",
                                               bound.component, bound.method,
                                               fmt::join(list.methods(), ", "))};
                }
                return std::nullopt;
            });
        if (!read) {
            return false;
        }
    }
    return true;
}

// ---- References ----------------------------------------------------------------------------

// null clears the reference at once; a path is kept until every object exists.
bool SceneReader::ReadReference(const FieldKey& key, const nlohmann::json& value,
                                const std::string& pointer, const Origin& origin,
                                const std::function<void()>& clear, Assign assign) {
    // A null needs no second pass: there is nothing to look up, and BeginField has already made
    // earlier paths of the field outdated.
    if (value.is_null()) {
        clear();
        return true;
    }
    // The length test follows the kind test because get_ref throws on a value that is not a
    // string.
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        return Fail(origin, pointer, "expected an object path or null, got " + DescribeJson(value));
    }
    // BeginField must have run for this key, since at() throws for a field it does not know. The
    // present generation is stored with the path and compared again when the path is resolved.
    references_.push_back(PendingReference{&origin, pointer, value.get<std::string>(), key,
                                           generations_.at(key), std::move(assign)});
    return true;
}

// Reading a field that holds references again (an override) starts a new generation of it; only
// the references read in its newest generation are resolved. Fields of other kinds hold none.
void SceneReader::BeginField(const FieldKey& key) {
    // The first reading creates the counter at 0 and makes it 1; an override makes it 2, so
    // references stored with 1 are out of date.
    ++generations_[key];
}

// Runs once all objects exist and takes the references in the order they were read. The first that
// cannot be resolved ends the load, so errors of form anywhere in the files are reported before a
// wrong path.
bool SceneReader::ResolveReferences() {
    for (const PendingReference& reference : references_) {
        // Skipping is more than tidiness: when an override shortens a list from three elements to
        // one, the old reference for index 2 would write past its end.
        if (generations_.at(reference.field) != reference.generation) {
            continue;
        }
        std::string whyNot;
        GameObject* target = Find(reference, whyNot);
        if (!target) {
            // Reported at the place where the path is written, which may be a prefab file; the
            // origin then adds the instance that used it.
            return Fail(*reference.origin, reference.pointer, whyNot);
        }
        // The object exists but may still not fit, for instance because it lacks the component.
        // The problem brings its own pointer, as a binding may fail at "component" or "method" and
        // not at "target".
        if (std::optional<Problem> problem = reference.assign(*target)) {
            return Fail(*reference.origin, problem->pointer, problem->message);
        }
    }
    return true;
}

// Resolves a path either from the scene or from the root of the instance it was written for. A
// null result comes with a reason in `whyNot`, which the caller puts into the error.
GameObject* SceneReader::Find(const PendingReference& reference, std::string& whyNot) const {
    const std::string_view path = reference.path;
    // The marker decides, not the file: a path "Arm" inside a prefab is still searched in the
    // whole scene, and "./Arm" in that instance alone.
    if (path != kRelativeRoot && !path.starts_with(kRelativePrefix)) {
        GameObject* found = scene_->Find(path);
        if (!found) {
            whyNot = fmt::format("no object \"{}\" in the scene", path);
        }
        return found;
    }
    const Scope* scope = reference.origin->scope;
    // Entries written directly in a scene file have no scope. Overrides and extra children of an
    // instance do have one even though they stand in the scene file, so "./" works there.
    if (!scope || !scope->root) {
        whyNot = fmt::format(
            "\"{}\" is relative, but only a prefab instance has a root to start "
            "from; write the path from the scene root",
            path);
        return nullptr;
    }
    if (path == kRelativeRoot) {
        return scope->root;
    }
    // Drops the "./" and searches below the root: "./Arm/Hand" becomes "Arm/Hand".
    GameObject* found = scope->root->FindChild(path.substr(kRelativePrefix.size()));
    if (!found) {
        whyNot = fmt::format("no object \"{}\" in the prefab instance \"{}\"", path,
                             scope->root->Path());
    }
    return found;
}

}  // namespace depot
