#pragma once

#include "engine/core/Component.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class PhysicsWorld;

enum class ColliderShape { Box, Sphere, Capsule, ConvexMesh };

// A collision shape on a scene object, in the object's local space and scaled by its world scale.
// It shapes the rigid body on the same object; an object with colliders and no rigid body is
// solid scenery that follows its object. Changes take effect at the next physics step.
class Collider : public Component {
public:
    virtual ColliderShape Shape() const = 0;
    // Offset of the shape from the object's origin, in local units.
    glm::vec3 Center() const { return _center; }
    void SetCenter(glm::vec3 center) {
        _center = center;
        Changed();
    }
    // Counts changes to the shape's settings, so the world knows when to rebuild it.
    std::uint32_t Revision() const { return _revision; }

protected:
    void Changed() { ++_revision; }
    void OnCreate() override;
    void OnDestroyed() override;

private:
    glm::vec3 _center{0.0f};
    std::uint32_t _revision = 0;
    PhysicsWorld* _world = nullptr;
};

class BoxCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Box; }
    // Full edge lengths in local units.
    glm::vec3 Size() const { return _size; }
    void SetSize(glm::vec3 size) {
        _size = size;
        Changed();
    }

private:
    glm::vec3 _size{1.0f};
};

// Scaled by the largest of the object's three scale factors.
class SphereCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        Changed();
    }

private:
    float _radius = 0.5f;
};

// Upright along the local y axis; the radius scales with the larger horizontal scale factor.
class CapsuleCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    float Radius() const { return _radius; }
    void SetRadius(float radius) {
        _radius = radius;
        Changed();
    }
    // End to end, caps included; never less than the diameter.
    float Height() const { return _height; }
    void SetHeight(float height) {
        _height = height;
        Changed();
    }

private:
    float _radius = 0.5f;
    float _height = 2.0f;
};

// The convex hull of a set of points, such as a mesh's vertex positions, in local units.
class ConvexMeshCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::ConvexMesh; }
    const std::vector<glm::vec3>& Points() const { return _points; }
    void SetPoints(std::vector<glm::vec3> points) {
        _points = std::move(points);
        Changed();
    }

private:
    std::vector<glm::vec3> _points;
};

} // namespace engine
