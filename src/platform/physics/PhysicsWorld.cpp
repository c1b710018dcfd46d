// PhysicsWorld: colliders, rigid bodies and trigger overlaps on Bullet (btDiscreteDynamicsWorld
// with a btDbvtBroadphase). Depends on Bullet, GLM and Log.
//
// How a step finds trigger overlaps, at a cost that follows the number of pairs:
// - Collision filter groups keep pairs of two solid static colliders out of the broadphase's pair
//   cache altogether; only pairs with a trigger or a dynamic body are ever formed.
// - Pairs with a trigger are never handed to Bullet's dispatcher (no persistent manifolds, no
//   solver work). After the bodies have moved, every broadphase pair with a trigger is tested on
//   the shapes' cores (a point, a segment, a slightly shrunk box) against the sum of their
//   margins: a yes/no answer that never needs the penetration depth. CompareCores answers it
//   exactly for nearly every pair (a depot's boxes and capsules stand upright); GJK takes the few
//   it leaves, within rounding of touching or of shapes it cannot measure. (GJK alone misses some
//   overlaps of a very long box with a turned one; the exact test does not.) A pair is tested only
//   when one of its colliders moved since the pair's last test; otherwise the last answer holds.
// - Every collider is a btRigidBody; static ones have mass 0 and sleep in Bullet, so their bounds
//   are refreshed only when SetPose moves them.
// - A pair is identified by the "lives" of its colliders: a collider gets a new life when it is
//   added and when it is switched on again, so a pair broken by removal or switching off always
//   ends (Exit) and a pair formed again always begins (Enter).
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include "platform/Log.h"
#include "platform/physics/ConvexCore.h"

namespace depot {
namespace {

constexpr float kGravity = -9.81f;  // metres per second squared, along y
// Bullet rounds a box's edges by its collision margin; a tiny margin keeps boxes box-shaped.
constexpr float kBoxMargin = 0.001f;
// Closest-point distance (metres) up to which two shapes count as touching, for float rounding.
constexpr float kTouchTolerance = 1e-4f;

// Bullet keeps pools of contact manifolds and collision algorithms (4096 each by default, 3.6 MB
// written at start) and allocates past them when they run out. Only solid pairs with a flying
// bill use them here.
constexpr int kSolidPairPoolSize = 128;

btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kSolidPairPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kSolidPairPoolSize;
    return info;
}

// The broadphase keeps each moving collider's bounds this many half sizes ahead along its motion,
// so that a package sliding on a belt is re-sorted in its tree every few steps, not every step.
constexpr float kBoundsLead = 1.0f;

constexpr int kStaticGroup = 1 << 0;
constexpr int kDynamicGroup = 1 << 1;
constexpr int kTriggerGroup = 1 << 2;
constexpr int kAllGroups = kStaticGroup | kDynamicGroup | kTriggerGroup;

using PairId = std::uint64_t;
using Life = std::uint32_t;

btVector3 ToBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBullet(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

glm::quat UnitOrIdentity(const glm::quat& q) {
    const float length = glm::length(q);
    return length > 0.0f && std::isfinite(length) ? q / length : glm::quat(1, 0, 0, 0);
}

// Builds the Bullet shape of a collider at its owner's scale.
std::unique_ptr<btConvexShape> BuildShape(const ColliderShape& shape, glm::vec3 scale) {
    const glm::vec3 s = glm::abs(scale);
    switch (shape.kind) {
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(std::abs(shape.size.x) *
                                                   std::max({s.x, s.y, s.z}));
        case ShapeKind::Capsule: {
            const float radius = std::abs(shape.size.x) * std::max(s.x, s.z);
            const float height = std::abs(shape.size.y) * s.y;
            return std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2.0f * radius));
        }
        case ShapeKind::Box:
            break;
    }
    const glm::vec3 halfExtents = glm::max(glm::abs(shape.size) * s * 0.5f, glm::vec3(kBoxMargin));
    auto box = std::make_unique<btBoxShape>(ToBullet(halfExtents));
    box->setMargin(kBoxMargin);
    return box;
}

bool IsTriggerPair(const btBroadphasePair& pair) {
    return ((pair.m_pProxy0->m_collisionFilterGroup | pair.m_pProxy1->m_collisionFilterGroup) &
            kTriggerGroup) != 0;
}

// Bullet's narrow phase and solver see solid pairs only; trigger pairs are tested by the world.
void SolidPairsOnly(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                    const btDispatcherInfo& info) {
    if (!IsTriggerPair(pair)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    }
}

struct Body {
    BodyKey key = 0;
    void* owner = nullptr;
    std::uint64_t addOrder = 0;  // orders the two colliders of a pair
    Life life = 0;
    ColliderShape shape;
    Pose pose;
    std::unique_ptr<btConvexShape> collisionShape;
    std::unique_ptr<btRigidBody> rigidBody;
    bool enabled = true;
    bool dynamic = false;
    float mass = 0.0f;
    std::uint64_t movedAtStep = 0;  // the step in which it last moved
    // The core as the pair tests saw it after the move of step `coreMovedAtStep` (0: none yet).
    std::optional<ConvexCore> core;
    std::uint64_t coreMovedAtStep = 0;
};

struct PairState {
    BodyKey a = 0;
    BodyKey b = 0;
    void* ownerA = nullptr;
    void* ownerB = nullptr;
    bool touching = false;
    bool inContact = false;  // Enter reported, Exit not yet
    std::uint64_t testedAtStep = 0;
    std::uint64_t seenAtStep = 0;  // last step in which the broadphase still held the pair
};

// A broadphase pair with a trigger keeps its state in the pair's spare user field, so a step
// looks a pair up only when the broadphase has just formed it (Bullet clears the field then).
PairState* StateOf(const btBroadphasePair& pair) {
    return static_cast<PairState*>(pair.m_internalInfo1);
}

Body& BodyOf(const btBroadphaseProxy* proxy) {
    return *static_cast<Body*>(
        static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
}

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration{SmallPools()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::unordered_map<BodyKey, std::unique_ptr<Body>> bodies;
    // Broadphase pairs with a trigger; a state stays where it is until its pair is gone.
    std::unordered_map<PairId, PairState> candidatePairs;
    std::size_t pairsSeen = 0;          // candidate pairs the broadphase held this step
    std::vector<PairState*> entering;   // touching this step, not in contact before
    std::vector<PairState*> inContact;  // in the order the pairs began
    std::vector<PairState*> scratch;
    std::vector<TriggerContact> contacts;
    mutable std::unordered_set<BodyKey> reportedKeys;
    std::uint64_t stepCount = 0;
    std::uint64_t nextAddOrder = 0;
    Life nextLife = 0;

    Impl() {
        dispatcher.setNearCallback(SolidPairsOnly);
        world.setGravity(btVector3(0, kGravity, 0));
        world.setForceUpdateAllAabbs(false);
        broadphase.setVelocityPrediction(kBoundsLead);
    }

    ~Impl() {
        for (auto& [key, body] : bodies) {
            Withdraw(*body);
        }
    }

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void ReportOnce(BodyKey key, std::string_view call, std::string_view problem) const {
        if (reportedKeys.insert(key).second) {
            Log::Error("PhysicsWorld::{}: collider {} {}; the call is ignored", call, key, problem);
        }
    }

    Body* Find(BodyKey key, std::string_view call) const {
        const auto it = bodies.find(key);
        if (it == bodies.end()) {
            ReportOnce(key, call, "is unknown");
            return nullptr;
        }
        return it->second.get();
    }

    static int GroupOf(const Body& body) {
        if (body.shape.isTrigger) {
            return kTriggerGroup;
        }
        return body.dynamic ? kDynamicGroup : kStaticGroup;
    }

    static int MaskOf(const Body& body) {
        return GroupOf(body) == kStaticGroup ? kDynamicGroup | kTriggerGroup : kAllGroups;
    }

    void Insert(Body& body) {
        if (body.enabled) {
            world.addRigidBody(body.rigidBody.get(), GroupOf(body), MaskOf(body));
        }
    }

    void Withdraw(Body& body) {
        if (body.enabled) {
            world.removeRigidBody(body.rigidBody.get());
        }
    }

    // Moves the Bullet body to the owner's pose; the shape's centre turns and scales with it.
    void Place(Body& body) {
        const Pose& pose = body.pose;
        const btTransform transform(
            ToBullet(pose.rotation),
            ToBullet(pose.position + pose.rotation * (body.shape.center * pose.scale)));
        body.rigidBody->setWorldTransform(transform);
        body.rigidBody->setInterpolationWorldTransform(transform);
        if (body.rigidBody->getBroadphaseHandle() != nullptr) {
            world.updateSingleAabb(body.rigidBody.get());
        }
    }

    void UpdateMass(Body& body) {
        btVector3 inertia(0, 0, 0);
        body.collisionShape->calculateLocalInertia(body.mass, inertia);
        body.rigidBody->setMassProps(body.mass, inertia);
        body.rigidBody->updateInertiaTensor();
    }

    void RebuildShape(Body& body) {
        Withdraw(body);
        auto shape = BuildShape(body.shape, body.pose.scale);
        body.rigidBody->setCollisionShape(shape.get());
        body.collisionShape = std::move(shape);
        if (body.dynamic) {
            UpdateMass(body);
        }
        Insert(body);
    }

    // Reads back where Bullet moved the dynamic bodies. Bullet found its pairs from bounds swept
    // along each body's predicted motion; the solver can push a body off that path (a knock from
    // another body), so the bounds are refreshed (the broadphase adds new pairs at once).
    void FollowDynamicBodies() {
        const auto& dynamicBodies = world.getNonStaticRigidBodies();
        for (int i = 0; i < dynamicBodies.size(); ++i) {
            Body& body = *static_cast<Body*>(dynamicBodies[i]->getUserPointer());
            const btTransform& transform = body.rigidBody->getWorldTransform();
            body.pose.rotation = ToGlm(transform.getRotation());
            body.pose.position = ToGlm(transform.getOrigin()) -
                                 body.pose.rotation * (body.shape.center * body.pose.scale);
            body.movedAtStep = stepCount;
            world.updateSingleAabb(body.rigidBody.get());
        }
    }

    // Shape and place change only with a move, so a collider's core serves all its pairs until
    // it moves again.
    static const std::optional<ConvexCore>& CoreOf(Body& body) {
        if (body.coreMovedAtStep != body.movedAtStep) {
            body.core = ConvexCore::Of(*body.collisionShape, body.rigidBody->getWorldTransform());
            body.coreMovedAtStep = body.movedAtStep;
        }
        return body.core;
    }

    static bool Touching(const btBroadphasePair& pair, Body& first, Body& second) {
        const btBroadphaseProxy& p0 = *pair.m_pProxy0;
        const btBroadphaseProxy& p1 = *pair.m_pProxy1;
        // The broadphase keeps pairs of fattened bounds; the exact bounds reject near misses
        // cheaply.
        if (!TestAabbAgainstAabb2(p0.m_aabbMin, p0.m_aabbMax, p1.m_aabbMin, p1.m_aabbMax)) {
            return false;
        }
        const btConvexShape& shape0 = *first.collisionShape;
        const btConvexShape& shape1 = *second.collisionShape;
        const float reach = shape0.getMargin() + shape1.getMargin() + kTouchTolerance;
        const btTransform& transform0 = first.rigidBody->getWorldTransform();
        const btTransform& transform1 = second.rigidBody->getWorldTransform();
        const std::optional<ConvexCore>& core0 = CoreOf(first);
        const std::optional<ConvexCore>& core1 = CoreOf(second);
        if (core0 && core1) {
            switch (CompareCores(*core0, *core1, reach)) {
                case CoreVerdict::Touching:
                    return true;
                case CoreVerdict::Apart:
                    return false;
                case CoreVerdict::Undecided:
                    break;
            }
        }
        btGjkEpaSolver2::sResults result;
        if (btGjkEpaSolver2::Distance(&shape0, transform0, &shape1, transform1,
                                      transform1.getOrigin() - transform0.getOrigin(), result)) {
            return result.distance <= reach;
        }
        // The cores overlap, or GJK gave up because they (nearly) touch.
        return true;
    }

    PairState& StateFor(btBroadphasePair& pair, const Body& first, const Body& second,
                        bool& isNew) {
        isNew = false;
        if (PairState* state = StateOf(pair)) {
            return *state;
        }
        const PairId id = (PairId{first.life} << 32) | second.life;
        auto [it, inserted] = candidatePairs.try_emplace(id);
        pair.m_internalInfo1 = &it->second;
        isNew = inserted;
        return it->second;
    }

    void TestTriggerPairs() {
        btBroadphasePairArray& pairs =
            broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        pairsSeen = 0;
        entering.clear();
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& pair = pairs[i];
            if (!IsTriggerPair(pair)) {
                continue;
            }
            Body* first = &BodyOf(pair.m_pProxy0);
            Body* second = &BodyOf(pair.m_pProxy1);
            if (first->addOrder > second->addOrder) {
                std::swap(first, second);
            }
            bool isNew = false;
            PairState& state = StateFor(pair, *first, *second, isNew);
            ++pairsSeen;
            state.seenAtStep = stepCount;
            if (isNew || std::max(first->movedAtStep, second->movedAtStep) > state.testedAtStep) {
                state.a = first->key;
                state.b = second->key;
                state.ownerA = first->owner;
                state.ownerB = second->owner;
                state.touching = Touching(pair, *first, *second);
                state.testedAtStep = stepCount;
            }
            if (state.touching && !state.inContact) {
                entering.push_back(&state);
            }
        }
    }

    void ReportContacts() {
        contacts.clear();
        scratch.clear();
        for (PairState* state : inContact) {
            const bool stays = state->seenAtStep == stepCount && state->touching;
            contacts.push_back({stays ? ContactPhase::Stay : ContactPhase::Exit, state->a, state->b,
                                state->ownerA, state->ownerB});
            if (stays) {
                scratch.push_back(state);
            } else {
                state->inContact = false;
            }
        }
        std::sort(entering.begin(), entering.end(), [](const PairState* x, const PairState* y) {
            return std::tie(x->a, x->b) < std::tie(y->a, y->b);
        });
        for (PairState* state : entering) {
            state->inContact = true;
            scratch.push_back(state);
            contacts.push_back(
                {ContactPhase::Enter, state->a, state->b, state->ownerA, state->ownerB});
        }
        inContact.swap(scratch);
        if (candidatePairs.size() > pairsSeen) {
            std::erase_if(candidatePairs, [this](const auto& entry) {
                return entry.second.seenAtStep != stepCount;
            });
        }
    }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::AddCollider(BodyKey key, const ColliderShape& shape, const Pose& pose,
                               void* owner) {
    if (impl_->bodies.contains(key)) {
        Log::Error(
            "PhysicsWorld::AddCollider: key {} is already in use; the new collider is ignored",
            key);
        return;
    }
    auto body = std::make_unique<Body>();
    body->key = key;
    body->owner = owner;
    body->addOrder = impl_->nextAddOrder++;
    body->life = impl_->nextLife++;
    body->shape = shape;
    body->pose = pose;
    body->pose.rotation = UnitOrIdentity(pose.rotation);
    body->collisionShape = BuildShape(shape, pose.scale);
    const btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, body->collisionShape.get());
    body->rigidBody = std::make_unique<btRigidBody>(info);
    body->rigidBody->setUserPointer(body.get());
    if (shape.isTrigger) {
        body->rigidBody->setCollisionFlags(body->rigidBody->getCollisionFlags() |
                                           btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    impl_->Place(*body);
    impl_->Insert(*body);
    body->movedAtStep = impl_->stepCount + 1;
    impl_->bodies.emplace(key, std::move(body));
}

void PhysicsWorld::RemoveCollider(BodyKey key) {
    const auto it = impl_->bodies.find(key);
    if (it == impl_->bodies.end()) {
        impl_->ReportOnce(key, "RemoveCollider", "is unknown");
        return;
    }
    impl_->Withdraw(*it->second);
    impl_->bodies.erase(it);
}

void PhysicsWorld::SetEnabled(BodyKey key, bool enabled) {
    Body* body = impl_->Find(key, "SetEnabled");
    if (body == nullptr || body->enabled == enabled) {
        return;
    }
    if (enabled) {
        body->enabled = true;
        body->life = impl_->nextLife++;
        body->movedAtStep = impl_->stepCount + 1;
        impl_->Insert(*body);
    } else {
        impl_->Withdraw(*body);
        body->enabled = false;
    }
}

void PhysicsWorld::SetPose(BodyKey key, const Pose& pose) {
    Body* body = impl_->Find(key, "SetPose");
    if (body == nullptr || body->pose == pose) {
        return;
    }
    const bool rescaled = body->pose.scale != pose.scale;
    body->pose = pose;
    body->pose.rotation = UnitOrIdentity(pose.rotation);
    if (rescaled) {
        impl_->RebuildShape(*body);
    }
    impl_->Place(*body);
    body->movedAtStep = impl_->stepCount + 1;
}

void PhysicsWorld::MakeDynamic(BodyKey key, float mass, bool useGravity) {
    Body* body = impl_->Find(key, "MakeDynamic");
    if (body == nullptr) {
        return;
    }
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Log::Error("PhysicsWorld::MakeDynamic: collider {} needs a positive mass, not {}", key,
                   mass);
        return;
    }
    btRigidBody& rigidBody = *body->rigidBody;
    impl_->Withdraw(*body);
    body->dynamic = true;
    body->mass = mass;
    impl_->UpdateMass(*body);
    const int gravityFlag = BT_DISABLE_WORLD_GRAVITY;
    rigidBody.setFlags(useGravity ? rigidBody.getFlags() & ~gravityFlag
                                  : rigidBody.getFlags() | gravityFlag);
    rigidBody.setGravity(useGravity ? impl_->world.getGravity() : btVector3(0, 0, 0));
    // Bodies never sleep, so a body resting on a floor that goes away still falls.
    rigidBody.forceActivationState(DISABLE_DEACTIVATION);
    impl_->Insert(*body);
}

void PhysicsWorld::AddForce(BodyKey key, glm::vec3 force, ForceMode mode) {
    Body* body = impl_->Find(key, "AddForce");
    if (body == nullptr) {
        return;
    }
    if (!body->dynamic || !body->enabled) {
        impl_->ReportOnce(key, "AddForce", "is not an enabled rigid body");
        return;
    }
    if (mode == ForceMode::Force) {
        body->rigidBody->applyCentralForce(ToBullet(force));
    } else {
        body->rigidBody->applyCentralImpulse(ToBullet(force));
    }
}

glm::vec3 PhysicsWorld::GetVelocity(BodyKey key) const {
    const Body* body = impl_->Find(key, "GetVelocity");
    if (body == nullptr || !body->dynamic) {
        return glm::vec3(0);
    }
    return ToGlm(body->rigidBody->getLinearVelocity());
}

Pose PhysicsWorld::GetPose(BodyKey key) const {
    const Body* body = impl_->Find(key, "GetPose");
    return body == nullptr ? Pose{} : body->pose;
}

void PhysicsWorld::Step(float dt) {
    if (!(dt >= 0.0f) || !std::isfinite(dt)) {
        Log::Error(
            "PhysicsWorld::Step: step duration {} is not a finite, non-negative time; using 0", dt);
        dt = 0.0f;
    }
    ++impl_->stepCount;
    // Bullet's dynamics step sorts every collider into islands, the static ones too; without a
    // dynamic body only the collision detection is wanted.
    if (impl_->world.getNonStaticRigidBodies().size() > 0) {
        if (impl_->world.stepSimulation(dt, 0) > 0) {
            impl_->FollowDynamicBodies();
        }
    } else if (dt >= SIMD_EPSILON) {
        // Every collider is static then: its bounds are refreshed when it is moved and no pair
        // is solid, so the broadphase's pair search is all the collision detection there is.
        impl_->broadphase.calculateOverlappingPairs(&impl_->dispatcher);
    }
    impl_->TestTriggerPairs();
    impl_->ReportContacts();
}

const std::vector<TriggerContact>& PhysicsWorld::Contacts() const {
    return impl_->contacts;
}

}  // namespace depot
