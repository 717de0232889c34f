/*
 * Gives the physics tests a private engine and Bullet world, plus helpers that place simple bodies
 * and advance time. Google Test constructs a new fixture for each test, so no bodies carry over.
 * Objects made by the helpers begin to move once Run or a direct engine frame steps the scene.
 */
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

#include <cmath>
#include <gtest/gtest.h>

// A fresh engine with a Bullet world and an empty scene, stepped at a fixed frame time.
class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    static engine::EngineConfig Quiet() {
        engine::EngineConfig config;
        config.echoLog = false;
        return config;
    }

    engine::Engine engine{Quiet()};
    // Declared after engine because its initialiser calls into it; members are initialised in
    // declaration order.
    engine::BulletWorld& world = engine.SetPhysics(std::make_unique<engine::BulletWorld>());

    engine::Scene& Scene() { return engine.ActiveScene(); }

    // Rounds to the nearest whole frame count, since a float quotient just under an integer would
    // lose a frame if truncated. For example, 0.1 s at 1/240 s gives 24 frames.
    void Run(float seconds, float frameSeconds = Frame) {
        engine.RunFrames(static_cast<int>(std::lround(seconds / frameSeconds)), frameSeconds);
    }

    // A solid ground whose top is at y = 0.
    engine::SceneObject& Floor() {
        engine::SceneObject& floor = Scene().CreateObject("Floor");
        floor.SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<engine::BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
        return floor;
    }

    engine::RigidBody& Ball(const char* name, glm::vec3 position, bool kinematic = false,
                            float radius = 0.5f) {
        engine::SceneObject& object = Scene().CreateObject(name);
        object.SetPosition(position);
        object.AddComponent<engine::SphereCollider>().SetRadius(radius);
        auto& body = object.AddComponent<engine::RigidBody>();
        // The mode is set before any frame runs, so a kinematic ball never starts to fall.
        body.SetKinematic(kinematic);
        return body;
    }

    engine::RigidBody& Box(const char* name, glm::vec3 position, glm::vec3 size, bool kinematic = false) {
        engine::SceneObject& object = Scene().CreateObject(name);
        object.SetPosition(position);
        object.AddComponent<engine::BoxCollider>().SetSize(size);
        auto& body = object.AddComponent<engine::RigidBody>();
        body.SetKinematic(kinematic);
        return body;
    }
};
