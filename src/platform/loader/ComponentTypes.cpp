/*
 * Maps type names to factories and makes components from them on request. Registration has to come
 * first, since Create and Has know only the names added so far. RegisterPlatformTypes fills the
 * table through the template Add, which takes the name from the class itself.
 */
#include "platform/loader/ComponentTypes.h"

#include "platform/Log.h"
#include "platform/scene/Animator.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/scenenav/NavAgent.h"
#include "platform/scenenav/NavSurface.h"
#include "platform/scenenav/NavigationSystem.h"
#include "platform/scenephysics/Collider.h"
#include "platform/scenephysics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace depot {

void ComponentTypes::Add(std::string_view typeName, Factory factory) {
    // try_emplace leaves an existing entry untouched and then reports false.
    const bool added = factories_.try_emplace(std::string(typeName), std::move(factory)).second;
    if (!added) {
        Log::Error("Component type '{}' is registered twice; the first registration stays",
                   typeName);
    }
}

std::unique_ptr<Component> ComponentTypes::Create(std::string_view typeName) const {
    // The map's std::less<> lets find take the string_view without building a std::string.
    auto found = factories_.find(typeName);
    return found == factories_.end() ? nullptr : found->second();
}

bool ComponentTypes::Has(std::string_view typeName) const {
    return factories_.find(typeName) != factories_.end();
}

std::vector<std::string> ComponentTypes::Names() const {
    // The names come out in the map's sorted order, not in the order of registration.
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories_) {
        names.push_back(name);
    }
    return names;
}

void RegisterPlatformTypes(ComponentTypes& types) {
    // A new platform component needs its line here before Create can make it from this table.
    types.Add<Collider>();
    types.Add<RigidBody>();
    types.Add<Text>();
    types.Add<Image>();
    types.Add<Slider>();
    types.Add<Button>();
    types.Add<Outline>();
    types.Add<UiRect>();
    types.Add<Animator>();
    types.Add<AudioSource>();
    types.Add<ParticleEffect>();
    types.Add<MeshRenderer>();
    types.Add<Camera>();
    types.Add<Joystick>();
    types.Add<NavSurface>();
    types.Add<NavigationSystem>();
    types.Add<NavAgent>();
}

}  // namespace depot
