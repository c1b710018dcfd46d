// Fields: how a component lists its fields and bindable methods, in one place (`describe`).
// The same list drives the scene loader (which sets the scene-settable fields), the state dump
// (which writes every field) and the copy of a template (which re-points references into the copy).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/Handle.h"

namespace depot {

// A component reference field of some component type, seen without its type.
struct ComponentRefField {
    ComponentRefBase* ref;
    std::string_view typeName;                    // the referenced type, for messages
    bool (*accepts)(const Component& candidate);  // whether a component has that type
};

// A list of component references of some component type, seen without its type.
struct ComponentRefListField {
    std::function<std::size_t()> size;
    std::function<ComponentRefBase&(std::size_t)> at;
    std::function<void(std::size_t)> resize;
    std::string_view typeName;
    bool (*accepts)(const Component& candidate);
};

// A call bound in scene data (a button's click): the bindable method `method` of the first
// component of the type named `component` on `target`.
struct MethodBinding {
    ObjectRef target;
    std::string component;
    std::string method;
};

// An enumeration stored as an int, written in scene files by name.
struct ChoiceField {
    std::function<int()> get;
    std::function<void(int)> set;
    std::span<const std::string_view> names;
};

using FieldValue =
    std::variant<int*, float*, bool*, std::string*, glm::vec2*, glm::vec3*, glm::vec4*, ObjectRef*,
                 ComponentRefField, std::vector<int>*, std::vector<float>*,
                 std::vector<std::string>*, std::vector<glm::vec3>*, std::vector<ObjectRef>*,
                 ComponentRefListField, ChoiceField, std::vector<MethodBinding>*>;

// The values scene data may give a number (or each part of a vector): the engine's libraries
// hang or fail on sizes and speeds far outside what a depot uses.
struct FieldRange {
    float least;
    float most;
};

struct FieldInfo {
    std::string_view name;
    FieldValue value;
    bool sceneSettable;               // false: runtime state, written by the dump only
    std::optional<FieldRange> range;  // checked by the scene loader
};

class Fields {
  public:
    virtual ~Fields() = default;

    // A value or reference that scene data may set.
    template <class T>
    void scene(std::string_view name, T& value) {
        Field(FieldInfo{name, Erase(value), true, std::nullopt});
    }
    // A number or vector that scene data may set within `range`.
    template <class T>
    void scene(std::string_view name, T& value, FieldRange range) {
        Field(FieldInfo{name, Erase(value), true, range});
    }
    // Runtime state: dumped, never read from scene data.
    template <class T>
    void state(std::string_view name, T& value) {
        Field(FieldInfo{name, Erase(value), false, std::nullopt});
    }
    template <class Enum>
    void sceneChoice(std::string_view name, Enum& value, std::span<const std::string_view> names) {
        Field(FieldInfo{
            name,
            ChoiceField{[&value] { return static_cast<int>(value); },
                        [&value](int chosen) { value = static_cast<Enum>(chosen); }, names},
            true, std::nullopt});
    }
    // A method that a button may be bound to in scene data.
    virtual void method(std::string_view /*name*/, const std::function<void()>& /*call*/) {}

  protected:
    virtual void Field(const FieldInfo& field) = 0;

  private:
    template <class T>
    static FieldValue Erase(T& value) {
        return &value;
    }
    template <class T>
    static FieldValue Erase(Ref<T>& ref) {
        return ComponentRefField{&ref, T::kTypeName, &Accepts<T>};
    }
    template <class T>
    static FieldValue Erase(std::vector<Ref<T>>& refs) {
        return ComponentRefListField{
            [&refs] { return refs.size(); },
            [&refs](std::size_t i) -> ComponentRefBase& { return refs[i]; },
            [&refs](std::size_t n) { refs.resize(n); }, T::kTypeName, &Accepts<T>};
    }
    template <class T>
    static bool Accepts(const Component& candidate) {
        return dynamic_cast<const T*>(&candidate) != nullptr;
    }
};

}  // namespace depot
