// NavigationSystem: building the mesh from the scene's surfaces and running the crowd on it.
#include "platform/scenenav/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scenenav/NavAgent.h"
#include "platform/scenenav/NavSurface.h"

namespace depot {

namespace {

// An agent slower than this (metres per second) keeps facing where it faced.
constexpr float kTurnSpeed = 0.05f;
// An object farther than this (metres) from where the crowd last put it was moved by hand.
constexpr float kMovedByHand = 1e-3f;

// The mesh of a copied layout, built on a worker thread. The browser has no threads: there it is
// built at once, and still swapped in at the same step as elsewhere.
std::future<std::optional<NavMesh>> BuildOffTheFrame(NavLayout layout, NavSettings settings,
                                                     std::shared_ptr<NavFloorCache> floors) {
#ifdef __EMSCRIPTEN__
    std::promise<std::optional<NavMesh>> built;
    built.set_value(NavMesh::Build(layout, settings, floors.get()));
    return built.get_future();
#else
    // Deferred as well: should no thread be free, the build runs where its mesh is awaited.
    return std::async(std::launch::async | std::launch::deferred,
                      [layout = std::move(layout), settings, floors = std::move(floors)] {
                          return NavMesh::Build(layout, settings, floors.get());
                      });
#endif
}

}  // namespace

void NavigationSystem::describe(Fields& f) {
    f.scene("agentRadius", agentRadius, kAgentRadiusRange);
    f.scene("agentHeight", agentHeight, kAgentHeightRange);
    f.scene("cellSize", cellSize, kCellRange);
    f.scene("cellHeight", cellHeight, kCellRange);
    f.scene("maxClimb", maxClimb, kMaxClimbRange);
}

void NavigationSystem::Awake() {
    MarkLayoutChanged();
}

NavigationSystem* NavigationSystem::Find(const Scene& scene) {
    return scene.FindObjectOfType<NavigationSystem>();
}

void NavigationSystem::FixedUpdate() {
    SwapInWhenDue();
    RebuildIfChanged();
    if (!crowd_ || agents_.empty()) {
        return;  // an empty crowd has nothing to step
    }
    for (const Ref<NavAgent>& ref : agents_) {
        if (NavAgent* agent = ref.get()) {
            SendChanges(*agent);
        }
    }
    crowd_->Update(FixedDeltaTime());
    for (const Ref<NavAgent>& ref : agents_) {
        if (NavAgent* agent = ref.get()) {
            ReadBack(*agent);
        }
    }
}

glm::vec3 NavigationSystem::MoveAlongSurface(glm::vec3 from, glm::vec3 to) {
    RebuildIfChanged();
    return mesh_ ? mesh_->MoveAlongSurface(from, to) : to;
}

std::vector<glm::vec3> NavigationSystem::FindPath(glm::vec3 start, glm::vec3 end) {
    RebuildIfChanged();
    return mesh_ ? mesh_->FindPath(start, end) : std::vector<glm::vec3>{start, end};
}

bool NavigationSystem::hasMesh() {
    RebuildIfChanged();
    return mesh_.has_value();
}

void NavigationSystem::Register(NavAgent& agent) {
    std::erase_if(agents_, [](const Ref<NavAgent>& ref) { return !ref; });
    if (std::find(agents_.begin(), agents_.end(), Ref<NavAgent>(&agent)) == agents_.end()) {
        agents_.emplace_back(&agent);
    }
    if (crowd_) {
        AddToCrowd(agent);
    }
}

void NavigationSystem::Unregister(NavAgent& agent) {
    if (crowd_ && agent.crowdId_ >= 0) {
        crowd_->RemoveAgent(agent.crowdId_);
    }
    agent.crowdId_ = -1;
    std::erase_if(agents_,
                  [&agent](const Ref<NavAgent>& ref) { return !ref || ref.get() == &agent; });
}

NavLayout NavigationSystem::CollectLayout() const {
    NavLayout layout;
    for (NavSurface* surface : scene().FindObjectsOfType<NavSurface>()) {
        if (!surface->isActiveAndEnabled()) {
            continue;
        }
        (surface->kind == NavSurfaceKind::Walkable ? layout.walkable : layout.obstacles)
            .push_back(surface->WorldBox());
    }
    return layout;
}

void NavigationSystem::RebuildIfChanged() {
    if (!layoutChanged_ || rebuild_) {
        return;  // a change during a rebuild starts the next one once that is swapped in
    }
    layoutChanged_ = false;
    ++buildCount_;
    const NavSettings settings{agentRadius, agentHeight, cellSize, cellHeight, maxClimb};
    if (!mesh_) {  // nothing to walk on meanwhile
        Install(NavMesh::Build(CollectLayout(), settings, floors_.get()));
        return;
    }
    rebuild_ = Rebuild{BuildOffTheFrame(CollectLayout(), settings, floors_), kRebuildSteps};
}

void NavigationSystem::SwapInWhenDue() {
    if (!rebuild_ || --rebuild_->stepsLeft > 0) {
        return;
    }
    std::optional<NavMesh> mesh = rebuild_->mesh.get();
    rebuild_.reset();
    Install(std::move(mesh));
}

void NavigationSystem::Install(std::optional<NavMesh> mesh) {
    mesh_ = std::move(mesh);
    if (!mesh_) {
        Log::Error("The navigation mesh of '{}' could not be built; nothing is kept on the floor",
                   scene().name());
        return;
    }
    if (crowd_) {
        crowd_->Rebind(*mesh_);
        return;
    }
    crowd_.emplace(*mesh_, kMaxAgents);
    for (const Ref<NavAgent>& ref : agents_) {
        if (NavAgent* agent = ref.get()) {
            AddToCrowd(*agent);
        }
    }
}

void NavigationSystem::AddToCrowd(NavAgent& agent) {
    if (agent.crowdId_ >= 0) {
        return;
    }
    agent.crowdId_ = crowd_->AddAgent(agent.transform().position(), agent.radius, agent.speed);
    if (agent.crowdId_ < 0) {
        Log::Error("The agent '{}' cannot join the crowd (full, or no radius); it stands still",
                   agent.gameObject().Path());
        return;
    }
    agent.speedSent_ = agent.speed;
    agent.stoppedSent_ = false;
    agent.destinationSent_ = false;
    if (agent.steeredByGame) {
        agent.positionWritten_ = agent.transform().position();
        return;
    }
    agent.positionWritten_ = crowd_->Position(agent.crowdId_);
    agent.transform().SetPosition(agent.positionWritten_);
}

// Passes on what the game changed since the last step: speed, stop switch, destination, and a
// position set by hand.
void NavigationSystem::SendChanges(NavAgent& agent) {
    if (agent.crowdId_ < 0) {
        return;
    }
    const glm::vec3 position = agent.transform().position();
    if (std::hypot(position.x - agent.positionWritten_.x, position.z - agent.positionWritten_.z) >
        kMovedByHand) {
        crowd_->Teleport(agent.crowdId_, position, mesh_ ? &*mesh_ : nullptr);
        agent.positionWritten_ = position;
    }
    if (agent.speed != agent.speedSent_) {
        crowd_->SetMaxSpeed(agent.crowdId_, agent.speed);
        agent.speedSent_ = agent.speed;
    }
    // A steered agent stands in the crowd: nothing moves or pushes it but the game.
    const bool stopped = agent.isStopped || agent.steeredByGame;
    if (stopped != agent.stoppedSent_) {
        crowd_->SetStopped(agent.crowdId_, stopped);
        agent.stoppedSent_ = stopped;
    }
    if (agent.hasDestination_ && !agent.destinationSent_) {
        crowd_->SetDestination(agent.crowdId_, agent.destination_);
        agent.destinationSent_ = true;
    }
}

void NavigationSystem::ReadBack(NavAgent& agent) {
    if (agent.crowdId_ < 0 || agent.steeredByGame) {
        return;
    }
    // A standing agent is where it was: writing the same place again would only cost.
    const glm::vec3 position = crowd_->Position(agent.crowdId_);
    if (position != agent.positionWritten_) {
        agent.positionWritten_ = position;
        agent.transform().SetPosition(position);
    }
    const glm::vec3 velocity = crowd_->Velocity(agent.crowdId_);
    if (std::hypot(velocity.x, velocity.z) > kTurnSpeed) {
        agent.transform().SetRotation(LookRotation({velocity.x, 0.0f, velocity.z}));
    }
}

}  // namespace depot
