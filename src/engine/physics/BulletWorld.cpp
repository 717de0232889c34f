#include "engine/physics/BulletWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

#include <BulletDynamics/ConstraintSolver/btFixedConstraint.h>
#include <algorithm>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstring>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <unordered_map>
#include <vector>

namespace engine {

namespace {

// A long stall (a breakpoint, a swapped-out app) is not caught up in one go: at most this much
// time is simulated per frame, so a slow frame cannot make the next one slower still.
constexpr float MaxFrameSeconds = 0.25f;
// The smallest mass a dynamic body gets; a zero mass would make it static in Bullet.
constexpr float MinMass = 1e-4f;

btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

btTransform ObjectPose(const SceneObject& object) {
    return btTransform(ToBt(object.Rotation()), ToBt(object.Position()));
}

// Whether two poses are the same to the bit (the fourth, unused lane of each row left out).
bool SameBits(const btTransform& a, const btTransform& b) {
    auto same = [](const btVector3& x, const btVector3& y) {
        return std::memcmp(x.m_floats, y.m_floats, 3 * sizeof(btScalar)) == 0;
    };
    return same(a.getOrigin(), b.getOrigin()) && same(a.getBasis()[0], b.getBasis()[0]) &&
           same(a.getBasis()[1], b.getBasis()[1]) && same(a.getBasis()[2], b.getBasis()[2]);
}

btTransform Blend(const btTransform& from, const btTransform& to, float t) {
    const glm::vec3 position = glm::mix(ToGlm(from.getOrigin()), ToGlm(to.getOrigin()), t);
    const glm::quat rotation = glm::slerp(ToGlm(from.getRotation()), ToGlm(to.getRotation()), t);
    return btTransform(ToBt(rotation), ToBt(position));
}

int Depth(const SceneObject& object) {
    int depth = 0;
    for (const SceneObject* p = object.Parent(); p != nullptr; p = p->Parent()) {
        ++depth;
    }
    return depth;
}

// A basis whose third column is the given axis, for joint frames.
btMatrix3x3 BasisAlong(const btVector3& axis) {
    btVector3 p;
    btVector3 q;
    btPlaneSpace1(axis, p, q);
    return btMatrix3x3(p.x(), q.x(), axis.x(), p.y(), q.y(), axis.y(), p.z(), q.z(), axis.z());
}

// The points once each, non-finite ones left out, in the order first met. An open-addressing
// set on the points' bits: sorting costs more than the hull's build it saves.
std::vector<glm::vec3> DistinctFinite(const std::vector<glm::vec3>& points) {
    std::vector<glm::vec3> distinct;
    std::size_t capacity = 16;
    while (capacity < points.size() * 2) {
        capacity *= 2;
    }
    std::vector<std::int32_t> slots(capacity, -1);
    for (const glm::vec3& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            continue;
        }
        // +0 and -0 are one point.
        const glm::vec3 q = p + glm::vec3(0.0f);
        std::uint32_t bits[3];
        std::memcpy(bits, &q, sizeof(bits));
        std::uint64_t h = (bits[0] * 0x9E3779B97F4A7C15ull) ^ (bits[1] * 0xC2B2AE3D27D4EB4Full) ^
                          (bits[2] * 0x165667B19E3779F9ull);
        std::size_t slot = static_cast<std::size_t>(h ^ (h >> 31)) & (capacity - 1);
        while (slots[slot] >= 0 && distinct[static_cast<std::size_t>(slots[slot])] != q) {
            slot = (slot + 1) & (capacity - 1);
        }
        if (slots[slot] < 0) {
            slots[slot] = static_cast<std::int32_t>(distinct.size());
            distinct.push_back(q);
        }
    }
    return distinct;
}

// One scene object with a rigid body, colliders or both.
struct Entry {
    SceneObject* object = nullptr;
    RigidBody* body = nullptr;
    std::vector<Collider*> colliders;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    // What the Bullet body was built from; a difference means a rebuild.
    std::vector<float> shapeKey;
    bool builtKinematic = false;
    float builtMass = -1.0f;
    bool inWorld = false;
    // Poses before and after the last step, for drawing in between.
    btTransform previous = btTransform::getIdentity();
    btTransform current = btTransform::getIdentity();
    btTransform kinematicFrom = btTransform::getIdentity();
    // The pose last written to the object; anything else there was set by code.
    bool written = false;
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // What that write blended, and the object's world stamp right after it: the same blend onto
    // an object unchanged since would write what is there already.
    btTransform writtenFrom = btTransform::getIdentity();
    btTransform writtenTo = btTransform::getIdentity();
    float writtenAlpha = 0.0f;
    std::uint64_t writtenStamp = 0;
    // The object's pose as a Bullet transform, for the world stamp it was made at (0: none yet):
    // a kinematic body's target is asked for at every step.
    btTransform objectPose = btTransform::getIdentity();
    std::uint64_t objectPoseStamp = 0;

    bool Kinematic() const { return body == nullptr || body->IsKinematic(); }
    bool Dynamic() const { return !Kinematic(); }
};

struct JointEntry {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    // Whether the constraint is in the world: only while a body it holds can move.
    bool solved = false;
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;
    std::uint32_t revision = 0;
};

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, glm::vec3 scale) {
    switch (collider.Shape()) {
    case ColliderShape::Box: {
        const auto& box = static_cast<const BoxCollider&>(collider);
        return std::make_unique<btBoxShape>(ToBt(glm::abs(box.Size()) * scale * 0.5f));
    }
    case ColliderShape::Sphere: {
        const auto& sphere = static_cast<const SphereCollider&>(collider);
        const float largest = std::max({scale.x, scale.y, scale.z});
        return std::make_unique<btSphereShape>(std::abs(sphere.Radius()) * largest);
    }
    case ColliderShape::Capsule: {
        const auto& capsule = static_cast<const CapsuleCollider&>(collider);
        const float radius = std::abs(capsule.Radius()) * std::max(scale.x, scale.z);
        const float height = std::abs(capsule.Height()) * scale.y;
        return std::make_unique<btCapsuleShape>(radius, std::max(height - 2.0f * radius, 0.0f));
    }
    case ColliderShape::ConvexMesh: {
        const auto& mesh = static_cast<const ConvexMeshCollider&>(collider);
        // A mesh's vertex list repeats each corner once per triangle, and the hull's cost grows
        // with the points it is given: each distinct finite point goes in once.
        std::vector<glm::vec3> points = DistinctFinite(mesh.Points());
        if (points.empty()) {
            return nullptr;
        }
        auto shape = std::make_unique<btConvexHullShape>();
        for (glm::vec3 point : points) {
            shape->addPoint(ToBt(point), false);
        }
        // Reduced to its hull's corners: a sliced shard's cloud holds many points on its faces, and
        // every support query of its collision tests visits them all. The shape is made once per
        // collider (not again when the body turns dynamic), so the reduction pays for itself.
        if (points.size() > 8) {
            shape->optimizeConvexHull();
        }
        shape->setMargin(0.01f);
        shape->setLocalScaling(ToBt(scale));
        shape->recalcLocalAabb();
        return shape;
    }
    }
    return nullptr;
}

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

} // namespace

struct BulletWorld::Impl {
    // Bullet's pools hold 4096 contact manifolds and pair algorithms up front (4.4 MB); a level
    // has a few hundred at its busiest, and past the pool Bullet allocates as it goes.
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btVector3 gravity;
    std::vector<std::unique_ptr<Entry>> entries;
    // The entry of each object, so that adding a part is not a walk over every entry.
    std::unordered_map<const SceneObject*, Entry*> byObject;
    std::vector<std::unique_ptr<JointEntry>> joints;
    float accumulator = 0.0f;
    std::uint64_t steps = 0;
    // WriteBack's order of the frame, kept to spare the allocation.
    std::vector<std::pair<int, Entry*>> order;

    explicit Impl(glm::vec3 g) : gravity(ToBt(g)) {
        world.setGravity(gravity);
        // Only bodies that are awake move their bounds; a moved kinematic body is woken (Step).
        world.setForceUpdateAllAabbs(false);
        // A body (and its island) at rest for a second sleeps, not after Bullet's default two: the
        // ice's shards and the fallen settle within a second and are gone or still long after.
        gDeactivationTime = 1.0f;
    }

    ~Impl() {
        for (auto& joint : joints) {
            Unsolve(*joint);
        }
        for (auto& entry : entries) {
            RemoveFromWorld(*entry);
        }
    }

    Entry* Find(const SceneObject& object) const {
        const auto it = byObject.find(&object);
        return it != byObject.end() ? it->second : nullptr;
    }

    Entry& FindOrAdd(SceneObject& object) {
        if (Entry* found = Find(object)) {
            return *found;
        }
        entries.push_back(std::make_unique<Entry>());
        entries.back()->object = &object;
        byObject[&object] = entries.back().get();
        return *entries.back();
    }

    Entry* FindBody(const RigidBody& body) const {
        Entry* entry = Find(body.Object());
        return entry != nullptr && entry->body == &body && entry->inWorld ? entry : nullptr;
    }

    void RemoveFromWorld(Entry& entry) {
        if (entry.inWorld) {
            WakeTouching(*entry.rigid);
            world.removeRigidBody(entry.rigid.get());
            entry.inWorld = false;
        }
    }

    // Whatever rests on a body that leaves (a shelf destroyed, a floor switched off) may be
    // asleep on it, and Bullet would leave it hanging: it is woken to fall.
    void WakeTouching(const btCollisionObject& leaving) {
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* a = manifold->getBody0();
            const btCollisionObject* b = manifold->getBody1();
            if (a == &leaving || b == &leaving) {
                const_cast<btCollisionObject*>(a == &leaving ? b : a)->activate(true);
            }
        }
    }

    void Unsolve(JointEntry& joint) {
        if (joint.solved) {
            world.removeConstraint(joint.constraint.get());
            joint.solved = false;
        }
    }

    // Joints must let go of a Bullet body before it is deleted or reused as scenery.
    void DetachJoints(const btRigidBody* rigid) {
        if (rigid == nullptr) {
            return;
        }
        for (auto& joint : joints) {
            if (joint->constraint && (joint->a == rigid || joint->b == rigid)) {
                Unsolve(*joint);
                joint->constraint.reset();
            }
        }
    }

    void Erase(Entry& entry) {
        DetachJoints(entry.rigid.get());
        RemoveFromWorld(entry);
        byObject.erase(entry.object);
        std::erase_if(entries, [&entry](const auto& e) { return e.get() == &entry; });
    }

    // What the entry's shapes are made from: per collider its shape, its revision and the scale.
    static constexpr std::size_t KeyPerCollider = 5;
    static void ShapeKey(const Entry& entry, glm::vec3 scale, std::vector<float>& key) {
        key.clear();
        for (const Collider* collider : entry.colliders) {
            key.insert(key.end(), {static_cast<float>(collider->Shape()),
                                   static_cast<float>(collider->Revision()), scale.x, scale.y, scale.z});
        }
    }
    // Whether the key the entry was built from still holds, compared in place: building a key to
    // compare, every body every frame, was a tenth of a headless level.
    static bool ShapeKeyHolds(const Entry& entry, glm::vec3 scale) {
        if (entry.shapeKey.size() != entry.colliders.size() * KeyPerCollider) {
            return false;
        }
        const float* key = entry.shapeKey.data();
        for (const Collider* collider : entry.colliders) {
            if (key[0] != static_cast<float>(collider->Shape()) ||
                key[1] != static_cast<float>(collider->Revision()) || key[2] != scale.x ||
                key[3] != scale.y || key[4] != scale.z) {
                return false;
            }
            key += KeyPerCollider;
        }
        return true;
    }

    // Makes the body, or remakes it after its colliders or its kind (kinematic, mass) changed. The
    // shapes are remade only when the colliders changed: a shard's hull is computed once, not
    // again when it turns dynamic.
    void Rebuild(Entry& entry, bool shapesChanged) {
        RemoveFromWorld(entry);
        std::unique_ptr<btCompoundShape> compound;
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        if (shapesChanged || !entry.compound) {
            const glm::vec3 scale = glm::abs(entry.object->LossyScale());
            compound = std::make_unique<btCompoundShape>(false, static_cast<int>(entry.colliders.size()));
            for (const Collider* collider : entry.colliders) {
                auto shape = MakeShape(*collider, scale);
                if (!shape) {
                    continue;
                }
                const glm::vec3 offset = collider->Center() * scale;
                compound->addChildShape(btTransform(btQuaternion::getIdentity(), ToBt(offset)), shape.get());
                shapes.push_back(std::move(shape));
            }
        } else {
            compound = std::move(entry.compound);
            shapes = std::move(entry.childShapes);
        }
        const bool centred = compound->getNumChildShapes() == 1 &&
                             compound->getChildTransform(0).getOrigin() == btVector3(0.0f, 0.0f, 0.0f);

        const bool kinematic = entry.Kinematic();
        const float mass = kinematic ? 0.0f : std::max(entry.body->Mass(), MinMass);
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (!kinematic) {
            if (shapes.empty()) {
                // No shape: the inertia of a ball of radius 0.5.
                inertia = btVector3(1.0f, 1.0f, 1.0f) * (0.1f * mass);
            } else if (shapes.size() == 1 && centred) {
                shapes.front()->calculateLocalInertia(mass, inertia);
            } else {
                compound->calculateLocalInertia(mass, inertia);
            }
        }

        // One shape on the object's origin is the body's shape itself: Bullet then pairs it with
        // its own algorithm (box against box, sphere against box), not through a compound.
        btCollisionShape* bodyShape = shapes.size() == 1 && centred ? shapes.front().get() : compound.get();
        if (!entry.rigid) {
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, bodyShape, inertia);
            entry.rigid = std::make_unique<btRigidBody>(info);
        } else {
            entry.rigid->setCollisionShape(bodyShape);
            entry.rigid->setMassProps(mass, inertia);
        }
        // The old shapes go only once the body no longer points at them.
        entry.compound = std::move(compound);
        entry.childShapes = std::move(shapes);

        btRigidBody& rigid = *entry.rigid;
        int flags = rigid.getCollisionFlags();
        if (kinematic) {
            // Awake while it moves (see Step), asleep once it has stood still a while: a still
            // kinematic body costs no step, and bodies resting on it can sleep too. Without a mass
            // Bullet marks it static as well, and a static body is never put to sleep again once
            // woken: it would keep whatever touches it awake for good.
            rigid.setCollisionFlags((flags & ~btCollisionObject::CF_STATIC_OBJECT) |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
            rigid.forceActivationState(ACTIVE_TAG);
            rigid.setDeactivationTime(0.0f);
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
            rigid.setCollisionFlags(flags);
            rigid.forceActivationState(ACTIVE_TAG);
            rigid.setDeactivationTime(0.0f);
        }
        rigid.updateInertiaTensor();
        entry.builtKinematic = kinematic;
        entry.builtMass = mass;
    }

    void PlaceAt(Entry& entry, const btTransform& pose) {
        entry.rigid->setWorldTransform(pose);
        entry.rigid->setInterpolationWorldTransform(pose);
        entry.previous = pose;
        entry.current = pose;
        entry.rigid->activate(true);
    }

    void AddToWorld(Entry& entry) {
        if (entry.childShapes.empty()) {
            // A body without colliders moves but touches nothing.
            world.addRigidBody(entry.rigid.get(), 0, 0);
        } else {
            world.addRigidBody(entry.rigid.get());
        }
        entry.inWorld = true;
    }

    static const btTransform& PoseOf(Entry& entry) {
        const std::uint64_t stamp = entry.object->WorldStamp();
        if (stamp != entry.objectPoseStamp) {
            entry.objectPose = ObjectPose(*entry.object);
            entry.objectPoseStamp = stamp;
        }
        return entry.objectPose;
    }

    static bool MovedByCode(const Entry& entry) {
        if (entry.object->WorldStamp() == entry.writtenStamp) {
            return false; // nothing changed it since the write
        }
        const glm::vec3 position = entry.object->Position();
        const glm::quat rotation = entry.object->Rotation();
        return glm::length(position - entry.writtenPosition) > 1e-4f ||
               std::abs(glm::dot(rotation, entry.writtenRotation)) < 1.0f - 1e-6f;
    }

    // Brings one entry in line with its components and its object, before the frame's steps.
    void Sync(Entry& entry) {
        if (!entry.object->ActiveInHierarchy()) {
            // Out of the simulation; its body is brought up to date when it is back.
            RemoveFromWorld(entry);
            entry.written = false;
            return;
        }
        const glm::vec3 scale = glm::abs(entry.object->LossyScale());
        const bool kinematic = entry.Kinematic();
        const float mass = kinematic ? 0.0f : std::max(entry.body->Mass(), MinMass);
        const bool shapesChanged = !ShapeKeyHolds(entry, scale);
        if (!entry.rigid || shapesChanged || kinematic != entry.builtKinematic || mass != entry.builtMass) {
            if (shapesChanged) {
                ShapeKey(entry, scale, entry.shapeKey);
            }
            Rebuild(entry, shapesChanged);
        }
        if (!entry.inWorld) {
            PlaceAt(entry, PoseOf(entry));
            entry.written = false;
            AddToWorld(entry);
        } else if (entry.Dynamic() && (!entry.written || MovedByCode(entry))) {
            PlaceAt(entry, PoseOf(entry));
        }
        btRigidBody& rigid = *entry.rigid;
        if (entry.body != nullptr) {
            const unsigned frozen = entry.body->Constraints();
            rigid.setLinearFactor(btVector3((frozen & FreezePositionX) ? 0.0f : 1.0f,
                                            (frozen & FreezePositionY) ? 0.0f : 1.0f,
                                            (frozen & FreezePositionZ) ? 0.0f : 1.0f));
            rigid.setAngularFactor(btVector3((frozen & FreezeRotationX) ? 0.0f : 1.0f,
                                             (frozen & FreezeRotationY) ? 0.0f : 1.0f,
                                             (frozen & FreezeRotationZ) ? 0.0f : 1.0f));
            rigid.setDamping(std::clamp(entry.body->Drag(), 0.0f, 1.0f),
                             std::clamp(entry.body->AngularDrag(), 0.0f, 1.0f));
            if (entry.Dynamic()) {
                const bool gravityOn = entry.body->UsesGravity();
                const int flags = rigid.getFlags();
                rigid.setFlags(gravityOn ? flags & ~BT_DISABLE_WORLD_GRAVITY
                                         : flags | BT_DISABLE_WORLD_GRAVITY);
                rigid.setGravity(gravityOn ? gravity : btVector3(0, 0, 0));
            }
        }
        entry.kinematicFrom = rigid.getWorldTransform();
    }

    void SyncJoint(JointEntry& entry) {
        Joint& joint = *entry.joint;
        Entry* own = Find(joint.Object());
        btRigidBody* a = own != nullptr && own->body != nullptr && own->inWorld ? own->rigid.get() : nullptr;
        btRigidBody* b = nullptr;
        bool active = a != nullptr && joint.Object().ActiveInHierarchy() && !joint.LostConnectedBody();
        if (RigidBody* connected = joint.ConnectedBody(); active && connected != nullptr) {
            Entry* other = FindBody(*connected);
            b = other != nullptr ? other->rigid.get() : nullptr;
            active = b != nullptr && b != a;
        }
        if (entry.constraint &&
            (!active || entry.a != a || entry.b != b || entry.revision != joint.Revision())) {
            Unsolve(entry);
            entry.constraint.reset();
        }
        if (!active) {
            return;
        }
        if (!entry.constraint) {
            MakeConstraint(entry, joint, *own, a, b);
        }
        // Between bodies that cannot move (a ragdoll before it falls) the constraint has nothing
        // to do: it waits, with the frames it was made with, outside the solver.
        const bool moves =
            !a->isStaticOrKinematicObject() || (b != nullptr && !b->isStaticOrKinematicObject());
        if (moves != entry.solved) {
            if (moves) {
                // Jointed parts (a ragdoll's limbs, a rope's links) overlap where they meet.
                world.addConstraint(entry.constraint.get(), true);
            } else {
                world.removeConstraint(entry.constraint.get());
            }
            entry.solved = moves;
        }
    }

    // The constraint of a joint, its frames taken from where its bodies are now.
    void MakeConstraint(JointEntry& entry, const Joint& joint, const Entry& own, btRigidBody* a,
                        btRigidBody* b) {
        const btTransform poseA = a->getWorldTransform();
        if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
            const glm::vec3 scale = own.object->LossyScale();
            btVector3 axis = ToBt(hinge->Axis());
            axis = axis.length2() > 0.0f ? axis.normalized() : btVector3(1, 0, 0);
            const btTransform frameA(BasisAlong(axis), ToBt(hinge->Anchor() * scale));
            std::unique_ptr<btHingeConstraint> constraint;
            if (b != nullptr) {
                const btTransform frameB = b->getWorldTransform().inverse() * poseA * frameA;
                constraint = std::make_unique<btHingeConstraint>(*a, *b, frameA, frameB);
            } else {
                constraint = std::make_unique<btHingeConstraint>(*a, frameA);
            }
            if (hinge->UsesLimits()) {
                constraint->setLimit(glm::radians(hinge->MinAngle()), glm::radians(hinge->MaxAngle()));
            }
            entry.constraint = std::move(constraint);
        } else {
            btRigidBody& other = b != nullptr ? *b : btTypedConstraint::getFixedBody();
            const btTransform frameB = other.getWorldTransform().inverse() * poseA;
            auto constraint =
                std::make_unique<btFixedConstraint>(*a, other, btTransform::getIdentity(), frameB);
            // Stiffer than the default correction, so a carried body does not sag visibly.
            for (int axis = 0; axis < 6; ++axis) {
                constraint->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
            }
            entry.constraint = std::move(constraint);
        }
        entry.a = a;
        entry.b = b;
        entry.revision = joint.Revision();
    }

    void Step(float deltaSeconds) {
        constexpr float h = PhysicsWorld::FixedStepSeconds;
        accumulator += std::clamp(deltaSeconds, 0.0f, MaxFrameSeconds);
        const int count = static_cast<int>(accumulator / h);
        accumulator -= static_cast<float>(count) * h;

        for (auto& entry : entries) {
            Sync(*entry);
        }
        for (auto& joint : joints) {
            SyncJoint(*joint);
        }

        for (int i = 0; i < count; ++i) {
            const float t = static_cast<float>(i + 1) / static_cast<float>(count);
            for (auto& entryPointer : entries) {
                Entry& entry = *entryPointer;
                if (!entry.inWorld) {
                    continue;
                }
                btRigidBody& rigid = *entry.rigid;
                if (entry.Kinematic()) {
                    // Spread the object's move over the frame's steps, so what it pushes or
                    // carries sees a steady velocity.
                    const btTransform& target = PoseOf(entry);
                    if (!(target == entry.kinematicFrom)) {
                        rigid.setWorldTransform(Blend(entry.kinematicFrom, target, t));
                        // Wakes it, and through it whatever it touches.
                        rigid.activate(true);
                    }
                    continue;
                }
                entry.previous = rigid.getWorldTransform();
                if (i == 0) {
                    const glm::vec3 force = entry.body->PendingForce();
                    const glm::vec3 torque = entry.body->PendingTorque();
                    if (force != glm::vec3(0.0f) || torque != glm::vec3(0.0f)) {
                        rigid.applyCentralForce(ToBt(force));
                        rigid.applyTorque(ToBt(torque));
                        rigid.activate(true);
                    }
                    entry.body->ClearPending();
                }
            }
            world.stepSimulation(h, 0, h);
            ++steps;
            for (auto& entry : entries) {
                if (entry->inWorld && entry->Dynamic()) {
                    entry->current = entry->rigid->getWorldTransform();
                }
            }
        }

        WriteBack(accumulator / h);
    }

    // Dynamic bodies move their objects, parents before children so a child's world pose lands.
    void WriteBack(float alpha) {
        order.clear();
        for (auto& entry : entries) {
            if (entry->inWorld && entry->Dynamic()) {
                order.emplace_back(Depth(*entry->object), entry.get());
            }
        }
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (auto& [depth, entry] : order) {
            // A body at rest blends the same poses frame after frame: written once is enough.
            if (entry->written && SameBits(entry->previous, entry->writtenFrom) &&
                SameBits(entry->current, entry->writtenTo) &&
                std::memcmp(&alpha, &entry->writtenAlpha, sizeof(float)) == 0 &&
                entry->object->WorldStamp() == entry->writtenStamp) {
                continue;
            }
            const btTransform pose = Blend(entry->previous, entry->current, alpha);
            entry->object->SetPosition(ToGlm(pose.getOrigin()));
            entry->object->SetRotation(ToGlm(pose.getRotation()));
            entry->written = true;
            entry->writtenPosition = entry->object->Position();
            entry->writtenRotation = entry->object->Rotation();
            entry->writtenFrom = entry->previous;
            entry->writtenTo = entry->current;
            entry->writtenAlpha = alpha;
            entry->writtenStamp = entry->object->WorldStamp();
        }
    }
};

BulletWorld::BulletWorld(glm::vec3 gravity) : _impl(std::make_unique<Impl>(gravity)) {}

BulletWorld::~BulletWorld() = default;

void BulletWorld::AddBody(RigidBody& body) {
    Entry& entry = _impl->FindOrAdd(body.Object());
    if (entry.body == nullptr) {
        entry.body = &body;
        _impl->Sync(entry);
    }
}

void BulletWorld::RemoveBody(RigidBody& body) {
    Entry* entry = _impl->Find(body.Object());
    if (entry == nullptr || entry->body != &body) {
        return;
    }
    if (entry->colliders.empty()) {
        _impl->Erase(*entry);
        return;
    }
    // The colliders stay behind as scenery.
    _impl->DetachJoints(entry->rigid.get());
    entry->body = nullptr;
    _impl->Sync(*entry);
}

void BulletWorld::AddCollider(Collider& collider) {
    Entry& entry = _impl->FindOrAdd(collider.Object());
    entry.colliders.push_back(&collider);
    _impl->Sync(entry);
}

void BulletWorld::RemoveCollider(Collider& collider) {
    Entry* entry = _impl->Find(collider.Object());
    if (entry == nullptr) {
        return;
    }
    std::erase(entry->colliders, &collider);
    if (entry->colliders.empty() && entry->body == nullptr) {
        _impl->Erase(*entry);
    } else {
        _impl->Sync(*entry);
    }
}

void BulletWorld::AddJoint(Joint& joint) {
    _impl->joints.push_back(std::make_unique<JointEntry>());
    _impl->joints.back()->joint = &joint;
    _impl->SyncJoint(*_impl->joints.back());
}

void BulletWorld::RemoveJoint(Joint& joint) {
    auto& joints = _impl->joints;
    auto it =
        std::find_if(joints.begin(), joints.end(), [&joint](const auto& j) { return j->joint == &joint; });
    if (it == joints.end()) {
        return;
    }
    _impl->Unsolve(**it);
    joints.erase(it);
}

glm::vec3 BulletWorld::Velocity(const RigidBody& body) const {
    const Entry* entry = _impl->FindBody(body);
    return entry != nullptr ? ToGlm(entry->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void BulletWorld::SetVelocity(RigidBody& body, glm::vec3 velocity) {
    if (Entry* entry = _impl->FindBody(body); entry != nullptr && entry->Dynamic()) {
        entry->rigid->setLinearVelocity(ToBt(velocity));
        entry->rigid->activate(true);
    }
}

glm::vec3 BulletWorld::AngularVelocity(const RigidBody& body) const {
    const Entry* entry = _impl->FindBody(body);
    return entry != nullptr ? ToGlm(entry->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void BulletWorld::SetAngularVelocity(RigidBody& body, glm::vec3 velocity) {
    if (Entry* entry = _impl->FindBody(body); entry != nullptr && entry->Dynamic()) {
        entry->rigid->setAngularVelocity(ToBt(velocity));
        entry->rigid->activate(true);
    }
}

void BulletWorld::Step(float deltaSeconds) {
    _impl->Step(deltaSeconds);
}

std::uint64_t BulletWorld::StepCount() const {
    return _impl->steps;
}

int BulletWorld::SimulatedBodyCount() const {
    return static_cast<int>(std::count_if(_impl->entries.begin(), _impl->entries.end(),
                                          [](const auto& e) { return e->body != nullptr && e->inWorld; }));
}

int BulletWorld::AwakeBodyCount() const {
    return static_cast<int>(std::count_if(_impl->entries.begin(), _impl->entries.end(), [](const auto& e) {
        return e->inWorld && e->Dynamic() && e->rigid->isActive();
    }));
}

int BulletWorld::SimulatedJointCount() const {
    return static_cast<int>(std::count_if(_impl->joints.begin(), _impl->joints.end(),
                                          [](const auto& j) { return static_cast<bool>(j->constraint); }));
}

} // namespace engine
