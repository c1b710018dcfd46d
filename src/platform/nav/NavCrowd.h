// NavCrowd: path-following agents (DetourCrowd) that walk on one NavMesh, avoid each other and
// never move faster than their maximum speed. Knows nothing of scene objects: the NavAgent
// component drives one agent by id. Depends on NavMesh, Detour/DetourCrowd (private to the
// .cpp) and GLM.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavMesh.h"

class dtCrowd;
struct dtCrowdAgent;
class dtNavMesh;
class dtNavMeshQuery;

namespace depot {

class NavCrowd {
  public:
    // The crowd keeps the mesh's data alive itself, so the NavMesh object may be moved or dropped.
    explicit NavCrowd(const NavMesh& mesh, int maxAgents = 64);
    NavCrowd(NavCrowd&&) noexcept;
    NavCrowd& operator=(NavCrowd&&) noexcept;
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;
    ~NavCrowd();

    // Places an agent on the mesh point nearest to position; -1 when the crowd is full or the
    // radius is not positive. Ids stay valid until RemoveAgent, across Teleport and Rebind.
    int AddAgent(glm::vec3 position, float radius, float maxSpeed);
    void RemoveAgent(int id);
    bool HasAgent(int id) const;

    // Walks to the mesh point nearest to target. False when no mesh is near target: the agent
    // then stands, and tries again after a Rebind.
    bool SetDestination(int id, glm::vec3 target);
    // Stopped: stands where it is with zero velocity, not even pushed by others, until released;
    // it keeps its destination and walks on when released.
    void SetStopped(int id, bool stopped);
    void SetMaxSpeed(int id, float speed);  // metres per second; negative counts as 0
    // Puts the agent on the mesh point nearest to position; it keeps its destination. A position
    // where the last MoveAlongSurface of `slidOn` ended is put there with less work.
    void Teleport(int id, glm::vec3 position, const NavMesh* slidOn = nullptr);

    // Advances every agent by dt seconds. No agent moves farther than maxSpeed * dt horizontally.
    void Update(float dt);

    // Reads of an id that is not in use give the zero vector.
    glm::vec3 Position(int id) const;
    glm::vec3 Velocity(int id) const;

    // Moves the crowd onto a rebuilt mesh: agents keep their ids, positions (put on the new
    // mesh), speeds, stopped states and destinations (paths are planned anew).
    void Rebind(const NavMesh& mesh);

  private:
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    struct Agent {
        bool inUse = false;
        int crowdIndex = -1;              // slot in dtCrowd; changes when the agent is placed anew
        dtCrowdAgent* inCrowd = nullptr;  // DetourCrowd's agent in that slot
        float radius = 0.0f;
        float maxSpeed = 0.0f;
        bool stopped = false;
        std::optional<glm::vec3> destination;
    };

    void Bind(const NavMesh& mesh);
    const Agent* Find(int id) const;
    Agent* Find(int id);
    bool Place(Agent& agent, glm::vec3 position);
    bool RequestDestination(const Agent& agent);
    void HoldStill(const Agent& agent);
    bool ShiftWithinFirstPolygon(dtCrowdAgent& crowdAgent, glm::vec3 position,
                                 const NavMesh* slidOn);
    bool AllStandStill() const;
    void LeaveOutLoneStanders();
    void KeepWithinSpeed(Agent& agent, glm::vec3 stepStart, float dt);

    int maxAgents_;
    float agentHeight_ = 0.0f;
    std::vector<Agent> agents_;          // indexed by id
    std::vector<glm::vec3> stepStarts_;  // where each agent stood before the update under way
    // The agents in use at the update under way, and whether DetourCrowd steps them (kept
    // between updates only to keep its memory).
    struct Member {
        dtCrowdAgent* agent = nullptr;
        bool takesPart = false;
    };
    std::vector<Member> inUse_;
    // Declared first among the Detour objects so that it outlives the two that point into it.
    std::shared_ptr<dtNavMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
};

}  // namespace depot
