/*
 * Turns the state of a running engine into an ordered JSON document and writes such a document to
 * a file. DumpState reads the active scene, the clock and the store, and hands each object to
 * Components, which walks the FieldList of each component. A std::visit there picks the Value
 * overload for the kind of field, and the overloads rely on Readable for floats and Path for
 * references. Keys come out in the order they are first assigned, since ordered_json keeps
 * insertion order.
 */
#include "platform/loader/StateDump.h"

#include <fstream>
#include <string>
#include <variant>

#include "platform/Decimal.h"
#include "platform/loader/FieldList.h"

namespace depot {

namespace {

// A float as the shortest decimal that reads back as the same float (0.06, not
// 0.059999998658895493), so dumps read as the scene files were written.
double Readable(float value) {
    return ParseDecimal(ShortestDecimal(value)).value_or(value);
}

// A null object becomes JSON null, so an unset reference still shows in the dump.
nlohmann::ordered_json Path(const GameObject* object) {
    return object ? nlohmann::ordered_json(object->Path()) : nlohmann::ordered_json(nullptr);
}

// Gives the path of the object that owns the component, so two components of one object read
// alike.
nlohmann::ordered_json Path(const Component* component) {
    return component ? Path(&component->gameObject()) : nlohmann::ordered_json(nullptr);
}

template <int N>
nlohmann::ordered_json Numbers(const glm::vec<N, float>& vector) {
    nlohmann::ordered_json numbers = nlohmann::ordered_json::array();
    for (int i = 0; i < N; ++i) {
        numbers.push_back(Readable(vector[i]));
    }
    return numbers;
}

nlohmann::ordered_json Value(const int* value) {
    return *value;
}
nlohmann::ordered_json Value(const float* value) {
    return Readable(*value);
}
nlohmann::ordered_json Value(const bool* value) {
    return *value;
}
nlohmann::ordered_json Value(const std::string* value) {
    return *value;
}
nlohmann::ordered_json Value(const glm::vec2* value) {
    return Numbers(*value);
}
nlohmann::ordered_json Value(const glm::vec3* value) {
    return Numbers(*value);
}
nlohmann::ordered_json Value(const glm::vec4* value) {
    return Numbers(*value);
}
nlohmann::ordered_json Value(const ObjectRef* ref) {
    return Path(ref->get());
}
nlohmann::ordered_json Value(const ComponentRefField& ref) {
    return Path(ref.ref->component());
}

nlohmann::ordered_json Value(const ComponentRefListField& list) {
    nlohmann::ordered_json paths = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An unset reference is kept as null, so a path's place in the array is its index in the
        // list.
        paths.push_back(Path(list.at(i).component()));
    }
    return paths;
}

nlohmann::ordered_json Value(const ChoiceField& choice) {
    const int index = choice.get();
    // The sign is tested before the cast, which would turn -1 into a huge index. With three names,
    // 2 gives the last name, while 3 and -1 fall through to the number.
    if (index >= 0 && static_cast<std::size_t>(index) < choice.names.size()) {
        return std::string(choice.names[static_cast<std::size_t>(index)]);
    }
    return index;  // a value outside the names is shown as it is
}

nlohmann::ordered_json Value(const std::vector<MethodBinding>* bindings) {
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const MethodBinding& binding : *bindings) {
        values.push_back({{"target", Path(binding.target.get())},
                          {"component", binding.component},
                          {"method", binding.method}});
    }
    return values;
}

// Handles lists by passing each element's address to the overload for its type. Those overloads
// must stand above this template, or the lookup of Value would not find them.
template <class T>
nlohmann::ordered_json Value(const std::vector<T>* list) {
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    for (const T& element : *list) {
        values.push_back(Value(&element));
    }
    return values;
}

nlohmann::ordered_json Components(const GameObject& object) {
    nlohmann::ordered_json components = nlohmann::ordered_json::object();
    for (const auto& component : object.components()) {
        const FieldList list(*component);
        // A component without listed fields is left out whole, its enabled flag included.
        if (list.fields().empty()) {
            continue;
        }
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        // Set before the loop so that it comes first; a listed field of the same name would
        // overwrite it.
        fields["enabled"] = static_cast<bool>(component->enabled);
        for (const FieldInfo& field : list.fields()) {
            fields[std::string(field.name)] =
                std::visit([](const auto& kind) { return Value(kind); }, field.value);
        }
        // A second component of one type on one object is told apart by its position.
        std::string key(component->TypeName());
        // The first keeps the bare type name; a third finds both the name and "#2" taken and ends
        // as "#3".
        for (int count = 2; components.contains(key); ++count) {
            key = std::string(component->TypeName()) + " #" + std::to_string(count);
        }
        components[key] = std::move(fields);
    }
    return components;
}

nlohmann::ordered_json StoreEntries(const Store& store) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const Store::Entry& entry : store.Entries()) {
        nlohmann::ordered_json value =
            std::visit([](const auto& held) { return nlohmann::ordered_json(held); }, entry.value);
        entries.push_back({{"key", entry.key}, {"kind", entry.kind}, {"value", std::move(value)}});
    }
    return entries;
}

}  // namespace

nlohmann::ordered_json DumpState(Engine& engine) {
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    const Scene* scene = engine.activeScene();
    // Without an active scene the numbers are 0, the build index and name null and the object list
    // empty, so the keys are present either way.
    state["time"] = scene ? scene->time() : 0.0;
    state["frame"] = scene ? scene->frameCount() : 0;
    state["buildIndex"] = scene ? nlohmann::ordered_json(scene->buildIndex()) : nullptr;
    state["scene"] = scene ? nlohmann::ordered_json(scene->name()) : nullptr;
    state["deviceTime"] = engine.clock().Now().ToText();
    state["store"] = StoreEntries(engine.store());
    nlohmann::ordered_json objects = nlohmann::ordered_json::array();
    if (scene) {
        for (const auto& object : scene->objects()) {
            objects.push_back({{"path", object->Path()},
                               {"active", object->activeInHierarchy()},
                               {"tag", object->tag},
                               {"position", Numbers(object->transform.position())},
                               {"components", Components(*object)}});
        }
    }
    state["objects"] = std::move(objects);
    return state;
}

bool WriteStateDump(const nlohmann::ordered_json& state, const std::filesystem::path& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << state.dump(2) << '\n';
    // Closing flushes what is still buffered, so a failed last write shows in fail(); a file that
    // never opened shows there too.
    file.close();
    return !file.fail();
}

}  // namespace depot
