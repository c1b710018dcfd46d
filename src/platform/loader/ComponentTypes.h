// ComponentTypes: the component classes a scene file may name, by type name. The scene loader
// creates components through it; the platform and the game each register their own classes.
// Depends on: scene/Component.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace depot {

class ComponentTypes {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    // Registers T under T::kTypeName.
    template <class T>
    void Add() {
        Add(T::kTypeName, [] { return std::make_unique<T>(); });
    }
    // A second registration of a name is a programming error: it is logged and ignored.
    void Add(std::string_view typeName, Factory factory);

    // A new component of the named type, or null for a name that is not registered.
    std::unique_ptr<Component> Create(std::string_view typeName) const;
    bool Has(std::string_view typeName) const;
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// Every built-in component of the platform: Collider, RigidBody, Text, Image, Slider, Button,
// Outline, UiRect, Animator, AudioSource, ParticleEffect, MeshRenderer, Camera, Joystick,
// NavSurface, NavigationSystem, NavAgent.
void RegisterPlatformTypes(ComponentTypes& types);

}  // namespace depot
