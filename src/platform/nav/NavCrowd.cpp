// NavCrowd: DetourCrowd agents on a NavMesh, with the speed limit made strict.
// Depends on Detour, DetourCrowd, GLM and the log.
//
// DetourCrowd keeps an agent's velocity within its maximum speed, but its collision step then
// pushes overlapping agents apart by any distance. After each update every agent that went
// farther than its limit (zero while stopped) is moved back along the surface to the limit,
// or, should that slide miss, put back where it started the step.
#include "platform/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/GroundMaths.h"
#include "platform/Log.h"
#include "platform/nav/DetourQuery.h"

namespace depot {

namespace {

constexpr float kMinGridRadius = 0.1f;     // metres; the crowd's neighbour grid needs a size
constexpr float kMaxAcceleration = 20.0f;  // metres per second squared
constexpr float kCollisionRangeRadii = 12.0f;
// DetourCrowd makes its neighbour grid's cells three times the radius it is set up with. Set up
// with the agents' own radius, a neighbour query over the collision range visits some eighty
// cells for a handful of agents; cells as wide as that range make it a few. The grid only picks
// candidates (each is then checked against the range), so this changes no result. The same
// radius sizes the box DetourCrowd searches to put a new agent on the mesh; agents are put on
// points already found on it, which a larger box finds alike.
constexpr float kGridRadiusRadii = kCollisionRangeRadii / 3.0f;
constexpr float kPathOptimizationRangeRadii = 30.0f;
constexpr float kSpeedTolerance = 1e-5f;  // metres of rounding allowed past the limit
// No separation steering: it keeps agents from settling on destinations near each other.
constexpr unsigned char kUpdateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                                       DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
// A stopped agent goes nowhere, so it neither plans nor avoids; the others still avoid it.
constexpr unsigned char kStoppedUpdateFlags = 0;
// A teleport this short (metres) slides the agent along the floor, keeping its path; a longer one,
// or one the floor does not lead to, places it anew.
constexpr float kSlideDistance = 1.0f;
constexpr float kSlideTolerance = 1e-3f;  // metres a slide may end short of its target
// Velocity sampling of the avoidance: a depot has a handful of agents, far apart most of the
// time, so a coarse pattern does (5 directions on 2 rings, refined twice: 22 samples a step)
// where DetourCrowd's own (7 on 2, refined 5 times: 75) spends three times as much.
constexpr unsigned char kAvoidanceDirections = 5;
constexpr unsigned char kAvoidanceRings = 2;
constexpr unsigned char kAvoidanceRefinements = 2;

void ZeroVelocity(dtCrowdAgent& agent) {
    dtVset(agent.dvel, 0.0f, 0.0f, 0.0f);
    dtVset(agent.nvel, 0.0f, 0.0f, 0.0f);
    dtVset(agent.vel, 0.0f, 0.0f, 0.0f);
}

}  // namespace

void NavCrowd::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}
void NavCrowd::CrowdDeleter::operator()(dtCrowd* crowd) const {
    dtFreeCrowd(crowd);
}

NavCrowd::NavCrowd(const NavMesh& mesh, int maxAgents)
    : maxAgents_(std::max(1, maxAgents)), agents_(static_cast<std::size_t>(maxAgents_)) {
    Bind(mesh);
}

NavCrowd::NavCrowd(NavCrowd&&) noexcept = default;
NavCrowd& NavCrowd::operator=(NavCrowd&&) noexcept = default;
NavCrowd::~NavCrowd() = default;

void NavCrowd::Bind(const NavMesh& mesh) {
    crowd_.reset();
    query_.reset();
    mesh_ = mesh.mesh_;
    agentHeight_ = mesh.Settings().agentHeight;

    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    const float gridRadius =
        std::max(mesh.Settings().agentRadius, kMinGridRadius) * kGridRadiusRadii;
    if (!query || dtStatusFailed(query->init(mesh_.get(), kQueryMaxNodes)) || !crowd ||
        !crowd->init(maxAgents_, gridRadius, mesh_.get())) {
        Log::Error("navigation crowd: could not set up {} agents on the mesh", maxAgents_);
        return;
    }
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = kAvoidanceDirections;
    avoidance.adaptiveRings = kAvoidanceRings;
    avoidance.adaptiveDepth = kAvoidanceRefinements;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    query_ = std::move(query);
    crowd_ = std::move(crowd);
}

const NavCrowd::Agent* NavCrowd::Find(int id) const {
    if (!crowd_ || id < 0 || id >= maxAgents_) {
        return nullptr;
    }
    const Agent& agent = agents_[static_cast<std::size_t>(id)];
    return agent.inUse ? &agent : nullptr;
}

NavCrowd::Agent* NavCrowd::Find(int id) {
    return const_cast<Agent*>(static_cast<const NavCrowd&>(*this).Find(id));
}

bool NavCrowd::Place(Agent& agent, glm::vec3 position) {
    const std::optional<PointOnMesh> onMesh = FindNearest(*query_, *crowd_->getFilter(0), position);
    if (!onMesh) {
        Log::Error("navigation crowd: no walkable floor near ({}, {}, {}); the agent stands",
                   position.x, position.y, position.z);
    }
    const Float3 start = onMesh ? onMesh->position : ToFloat3(position);

    dtCrowdAgentParams params{};
    params.radius = agent.radius;
    params.height = agentHeight_;
    params.maxAcceleration = kMaxAcceleration;
    params.maxSpeed = agent.maxSpeed;
    params.collisionQueryRange = agent.radius * kCollisionRangeRadii;
    params.pathOptimizationRange = agent.radius * kPathOptimizationRangeRadii;
    params.updateFlags = agent.stopped ? kStoppedUpdateFlags : kUpdateFlags;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    agent.crowdIndex = crowd_->addAgent(start.data(), &params);
    if (agent.crowdIndex < 0) {
        return false;
    }
    agent.inCrowd = crowd_->getEditableAgent(agent.crowdIndex);
    if (agent.stopped) {
        HoldStill(agent);
    } else {
        RequestDestination(agent);
    }
    return true;
}

bool NavCrowd::RequestDestination(const Agent& agent) {
    if (!agent.destination) {
        return true;
    }
    const std::optional<PointOnMesh> target =
        FindNearest(*query_, *crowd_->getFilter(0), *agent.destination);
    if (!target) {
        crowd_->resetMoveTarget(agent.crowdIndex);
        return false;
    }
    return crowd_->requestMoveTarget(agent.crowdIndex, target->poly, target->position.data());
}

void NavCrowd::HoldStill(const Agent& agent) {
    crowd_->resetMoveTarget(agent.crowdIndex);
    ZeroVelocity(*crowd_->getEditableAgent(agent.crowdIndex));
}

int NavCrowd::AddAgent(glm::vec3 position, float radius, float maxSpeed) {
    if (!crowd_) {
        return -1;
    }
    if (!(radius > 0.0f)) {
        Log::Error("navigation crowd: an agent's radius must be positive, not {}", radius);
        return -1;
    }
    const auto freeSlot =
        std::find_if(agents_.begin(), agents_.end(), [](const Agent& a) { return !a.inUse; });
    if (freeSlot == agents_.end()) {
        return -1;
    }
    Agent agent;
    agent.radius = radius;
    agent.maxSpeed = std::max(0.0f, maxSpeed);
    if (!Place(agent, position)) {
        return -1;
    }
    agent.inUse = true;
    *freeSlot = agent;
    return static_cast<int>(freeSlot - agents_.begin());
}

void NavCrowd::RemoveAgent(int id) {
    Agent* agent = Find(id);
    if (agent == nullptr) {
        return;
    }
    crowd_->removeAgent(agent->crowdIndex);
    *agent = Agent{};
}

bool NavCrowd::HasAgent(int id) const {
    return Find(id) != nullptr;
}

bool NavCrowd::SetDestination(int id, glm::vec3 target) {
    Agent* agent = Find(id);
    if (agent == nullptr) {
        return false;
    }
    agent->destination = target;
    if (agent->stopped) {
        return FindNearest(*query_, *crowd_->getFilter(0), target).has_value();
    }
    return RequestDestination(*agent);
}

void NavCrowd::SetStopped(int id, bool stopped) {
    Agent* agent = Find(id);
    if (agent == nullptr || agent->stopped == stopped) {
        return;
    }
    agent->stopped = stopped;
    dtCrowdAgentParams params = crowd_->getAgent(agent->crowdIndex)->params;
    params.updateFlags = stopped ? kStoppedUpdateFlags : kUpdateFlags;
    crowd_->updateAgentParameters(agent->crowdIndex, &params);
    if (stopped) {
        HoldStill(*agent);
    } else {
        RequestDestination(*agent);
    }
}

void NavCrowd::SetMaxSpeed(int id, float speed) {
    Agent* agent = Find(id);
    if (agent == nullptr) {
        return;
    }
    agent->maxSpeed = std::max(0.0f, speed);
    dtCrowdAgentParams params = crowd_->getAgent(agent->crowdIndex)->params;
    params.maxSpeed = agent->maxSpeed;
    crowd_->updateAgentParameters(agent->crowdIndex, &params);
}

void NavCrowd::Teleport(int id, glm::vec3 position, const NavMesh* slidOn) {
    Agent* agent = Find(id);
    if (agent == nullptr) {
        return;
    }
    // The courier is teleported every step he walks: a short slide costs far less than placing.
    dtCrowdAgent& crowdAgent = *agent->inCrowd;
    if (HorizontalDistance(ToVec3(crowdAgent.npos), position) <= kSlideDistance) {
        if (ShiftWithinFirstPolygon(crowdAgent, position, slidOn)) {
            return;
        }
        crowdAgent.corridor.movePosition(ToFloat3(position).data(), query_.get(),
                                         crowd_->getFilter(0));
        if (HorizontalDistance(ToVec3(crowdAgent.corridor.getPos()), position) <= kSlideTolerance) {
            dtVcopy(crowdAgent.npos, crowdAgent.corridor.getPos());
            return;
        }
    }
    crowd_->removeAgent(agent->crowdIndex);
    Place(*agent, position);  // cannot fail: the slot it left is free
}

// Most of the courier's steps stay on one polygon. Sliding there along the floor finds the position
// in the corridor's first polygon at once, ends exactly on it, keeps the corridor's polygons and
// puts the agent at that polygon's height there. Of an agent without a move target the crowd
// uses only the corridor's first polygon and position (it plans anew from them when given a
// target), so putting the corridor on that polygon at that point leaves the crowd as the slide
// would, without the search. The height depends only on the polygon and the horizontal place:
// when the courier's own step on this mesh ended there inside that polygon, it is that step's.
bool NavCrowd::ShiftWithinFirstPolygon(dtCrowdAgent& crowdAgent, glm::vec3 position,
                                       const NavMesh* slidOn) {
    const dtPolyRef first = crowdAgent.corridor.getFirstPoly();
    if (crowdAgent.targetState != DT_CROWDAGENT_TARGET_NONE || first == 0) {
        return false;
    }
    Float3 shifted = ToFloat3(position);
    const bool slidHere = slidOn != nullptr && slidOn->mesh_ == mesh_ && slidOn->lastMoveHeld_ &&
                          slidOn->lastMovePoly_ == first && slidOn->lastMoveEnd_.x == position.x &&
                          slidOn->lastMoveEnd_.z == position.z;
    if (slidHere) {
        shifted[1] = slidOn->lastMoveEnd_.y;
    } else if (HoldsFromAbove(*mesh_, first, shifted)) {
        float height = crowdAgent.corridor.getPos()[1];
        query_->getPolyHeight(first, shifted.data(), &height);
        shifted[1] = height;
    } else {
        return false;
    }
    crowdAgent.corridor.reset(first, shifted.data());
    dtVcopy(crowdAgent.npos, shifted.data());
    return true;
}

void NavCrowd::Update(float dt) {
    if (!crowd_ || !(dt > 0.0f) || AllStandStill()) {
        return;
    }
    stepStarts_.resize(agents_.size());
    for (std::size_t id = 0; id < agents_.size(); ++id) {
        if (agents_[id].inUse) {
            stepStarts_[id] = ToVec3(agents_[id].inCrowd->npos);
        }
    }
    LeaveOutLoneStanders();
    crowd_->update(dt, nullptr);
    for (std::size_t id = 0; id < agents_.size(); ++id) {
        if (agents_[id].inUse) {
            KeepWithinSpeed(agents_[id], stepStarts_[id], dt);
        }
    }
}

// A stopped agent stands: the update moves it only when the crowd's collision step pushes it,
// which it does only to an agent listed as a neighbour (within the collision range) of one that
// is pushed or walks. Every other stopped agent is taken out of DetourCrowd's walking state for
// the update, which then skips all of its work (path checks, local boundary, neighbours,
// collisions, the move along the mesh) and changes nothing else: it stays in the neighbour grid,
// so the walkers still see and avoid it. Agents that DetourCrowd put on no polygon keep their
// state.
void NavCrowd::LeaveOutLoneStanders() {
    inUse_.clear();
    std::size_t leftOut = 0;
    for (const Agent& agent : agents_) {
        if (agent.inUse) {
            inUse_.push_back({agent.inCrowd, !agent.stopped});
            leftOut += agent.stopped ? 1 : 0;
        }
    }
    // Grows the walkers' set by everyone within reach of one in it, until none is left to add.
    for (std::size_t next = 0; next < inUse_.size() && leftOut > 0; ++next) {
        std::size_t first = next;
        while (first < inUse_.size() && !inUse_[first].takesPart) {
            ++first;
        }
        if (first == inUse_.size()) {
            break;
        }
        std::swap(inUse_[next], inUse_[first]);  // the takers first, in the order found
        const dtCrowdAgent& near = *inUse_[next].agent;
        for (std::size_t other = next + 1; other < inUse_.size(); ++other) {
            const dtCrowdAgent& far = *inUse_[other].agent;
            const float range =
                std::max(near.params.collisionQueryRange, far.params.collisionQueryRange);
            if (!inUse_[other].takesPart && dtVdist2DSqr(near.npos, far.npos) <= range * range) {
                inUse_[other].takesPart = true;
                --leftOut;
            }
        }
    }
    for (const Member& member : inUse_) {
        if (member.agent->corridor.getFirstPoly() != 0) {
            member.agent->state =
                member.takesPart ? DT_CROWDAGENT_STATE_WALKING : DT_CROWDAGENT_STATE_INVALID;
        }
    }
}

// Stopped agents have no target and no velocity: when no other agent walks, an update would
// plan, steer and move nothing, so it is left out.
bool NavCrowd::AllStandStill() const {
    return std::all_of(agents_.begin(), agents_.end(), [](const Agent& agent) {
        if (!agent.inUse) {
            return true;
        }
        const dtCrowdAgent& crowdAgent = *agent.inCrowd;
        return agent.stopped && crowdAgent.targetState == DT_CROWDAGENT_TARGET_NONE &&
               dtVlenSqr(crowdAgent.vel) == 0.0f && dtVlenSqr(crowdAgent.dvel) == 0.0f;
    });
}

void NavCrowd::KeepWithinSpeed(Agent& agent, glm::vec3 stepStart, float dt) {
    dtCrowdAgent* crowdAgent = agent.inCrowd;
    if (agent.stopped) {
        ZeroVelocity(*crowdAgent);  // avoidance may have set it dodging a passer-by
    }
    // After a lowered maximum the crowd would only brake at its acceleration.
    const float speed = dtVlen(crowdAgent->vel);
    if (speed > agent.maxSpeed) {
        dtVscale(crowdAgent->vel, crowdAgent->vel, agent.maxSpeed / speed);
    }
    const float limit = agent.stopped ? 0.0f : agent.maxSpeed * dt;
    const glm::vec3 reached = ToVec3(crowdAgent->npos);
    const float moved = HorizontalDistance(stepStart, reached);
    if (moved <= limit + kSpeedTolerance) {
        return;
    }
    const glm::vec3 allowed = stepStart + (reached - stepStart) * (limit / moved);
    crowdAgent->corridor.movePosition(ToFloat3(allowed).data(), query_.get(), crowd_->getFilter(0));
    dtVcopy(crowdAgent->npos, crowdAgent->corridor.getPos());
    if (HorizontalDistance(stepStart, ToVec3(crowdAgent->npos)) > limit + kSpeedTolerance) {
        crowd_->removeAgent(agent.crowdIndex);
        Place(agent, stepStart);  // cannot fail: the slot it left is free
    }
}

glm::vec3 NavCrowd::Position(int id) const {
    const Agent* agent = Find(id);
    return agent != nullptr ? ToVec3(agent->inCrowd->npos) : glm::vec3{0.0f};
}

glm::vec3 NavCrowd::Velocity(int id) const {
    const Agent* agent = Find(id);
    return agent != nullptr ? ToVec3(agent->inCrowd->vel) : glm::vec3{0.0f};
}

void NavCrowd::Rebind(const NavMesh& mesh) {
    std::vector<glm::vec3> positions(agents_.size());
    for (std::size_t id = 0; id < agents_.size(); ++id) {
        if (Find(static_cast<int>(id)) != nullptr) {
            positions[id] = ToVec3(crowd_->getAgent(agents_[id].crowdIndex)->npos);
        }
    }
    Bind(mesh);
    for (std::size_t id = 0; id < agents_.size(); ++id) {
        Agent& agent = agents_[id];
        if (agent.inUse && (!crowd_ || !Place(agent, positions[id]))) {
            agent = Agent{};
        }
    }
}

}  // namespace depot
