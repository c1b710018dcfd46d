// NavAgent: registration with the scene's NavigationSystem.
#include "platform/scenenav/NavAgent.h"

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scenenav/NavigationSystem.h"

namespace depot {

void NavAgent::describe(Fields& f) {
    f.state("destination", destination_);
    f.state("isStopped", isStopped);
    f.scene("speed", speed, kSpeedRange);
    f.scene("radius", radius, kRadiusRange);
    f.scene("steeredByGame", steeredByGame);
}

void NavAgent::OnEnable() {
    NavigationSystem* system = NavigationSystem::Find(scene());
    if (!system) {
        Log::Error("The agent '{}' finds no NavigationSystem in the scene; it stands still",
                   gameObject().Path());
        return;
    }
    // Kept so that OnDisable leaves the same system without searching the scene again.
    system_ = system;
    system->Register(*this);
}

void NavAgent::OnDisable() {
    if (NavigationSystem* system = system_.get()) {
        system->Unregister(*this);
    }
}

// Only records the target; the system passes it to the crowd in its next fixed step. Of several
// calls between two steps the last one counts, and repeating the same target sends it again.
void NavAgent::SetDestination(glm::vec3 target) {
    destination_ = target;
    hasDestination_ = true;
    destinationSent_ = false;
}

}  // namespace depot
