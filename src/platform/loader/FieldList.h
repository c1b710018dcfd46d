// FieldList: the fields and bindable method names of one component, as its describe() lists
// them. The scene loader looks fields up by name in it; the state dump walks it in order.
// The entries refer into the component and are valid while the component lives.
// Depends on: scene/Component, scene/Fields.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace depot {

class FieldList : public Fields {
  public:
    explicit FieldList(Component& component) { component.describe(*this); }

    const std::vector<FieldInfo>& fields() const { return fields_; }
    const std::vector<std::string>& methods() const { return methods_; }

    const FieldInfo* Find(std::string_view name) const {
        auto found = std::find_if(fields_.begin(), fields_.end(),
                                  [name](const FieldInfo& field) { return field.name == name; });
        return found == fields_.end() ? nullptr : &*found;
    }
    bool HasMethod(std::string_view name) const {
        return std::find(methods_.begin(), methods_.end(), name) != methods_.end();
    }

    void method(std::string_view name, const std::function<void()>& /*call*/) override {
        methods_.emplace_back(name);
    }

  protected:
    void Field(const FieldInfo& field) override { fields_.push_back(field); }

  private:
    std::vector<FieldInfo> fields_;
    std::vector<std::string> methods_;
};

}  // namespace depot
