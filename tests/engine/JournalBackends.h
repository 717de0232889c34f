/*
 * Backends for the engine's platform, input, physics, audio and renderer slots that append a word
 * or short phrase to a shared Journal when the frame reaches them. The order of entries is
 * therefore the order of calls. The remaining overrides do nothing or return a fixed neutral
 * answer. Each backend keeps a reference to the journal, which has to outlive it.
 */
#pragma once

#include "engine/audio/AudioOutput.h"
#include "engine/input/InputSource.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Platform.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Renderer.h"

#include <string>
#include <vector>

namespace journal_backends {

using Journal = std::vector<std::string>;

// Backends that only write down when the frame calls them.
class JournalPlatform : public engine::Platform {
public:
    explicit JournalPlatform(Journal& journal) : _journal(journal) {}
    void PumpEvents(engine::PlatformEvents& events) override {
        _journal.push_back("platform");
        // Drops the events of the last frame. This has to come before the input sources step,
        // because they push theirs into the same list.
        events.Clear();
    }
    bool QuitRequested() const override { return false; }
    bool Paused() const override { return paused; }
    void SyncTextInput(const engine::Input&) override {}
    // Set by a test between frames and read by the engine through Paused().
    bool paused = false;

private:
    Journal& _journal;
};

// Presses the window's middle in its first frame and releases it in its second.
class JournalSource : public engine::InputSource {
public:
    explicit JournalSource(Journal& journal) : _journal(journal) {}
    void Step(engine::Engine&, engine::PlatformEvents& events) override {
        _journal.push_back("source");
        engine::PlatformEvent press;
        // The counter is read before it grows: step 0 gives the press, and each later step gives a
        // release, not just the second.
        press.type =
            _steps++ == 0 ? engine::PlatformEventType::MouseDown : engine::PlatformEventType::MouseUp;
        // The middle of a 540 by 960 window, in window points.
        press.x = 270.0f;
        press.y = 480.0f;
        press.button = 1;
        events.Push(press);
    }

private:
    Journal& _journal;
    int _steps = 0;
};

// Bodies, colliders and joints are ignored, so nothing moves through physics. Step alone leaves a
// trace, one entry for each call, which would also show a frame stepping physics twice.
class JournalPhysics : public engine::PhysicsWorld {
public:
    explicit JournalPhysics(Journal& journal) : _journal(journal) {}
    void AddBody(engine::RigidBody&) override {}
    void RemoveBody(engine::RigidBody&) override {}
    void AddCollider(engine::Collider&) override {}
    void RemoveCollider(engine::Collider&) override {}
    void AddJoint(engine::Joint&) override {}
    void RemoveJoint(engine::Joint&) override {}
    glm::vec3 Velocity(const engine::RigidBody&) const override { return {}; }
    void SetVelocity(engine::RigidBody&, glm::vec3) override {}
    glm::vec3 AngularVelocity(const engine::RigidBody&) const override { return {}; }
    void SetAngularVelocity(engine::RigidBody&, glm::vec3) override {}
    void Step(float) override { _journal.push_back("physics"); }

private:
    Journal& _journal;
};

class JournalAudio : public engine::AudioOutput {
public:
    explicit JournalAudio(Journal& journal) : _journal(journal) {}
    engine::AudioClipPtr LoadClip(const std::string&) override { return nullptr; }
    // The same id is returned for each sound, and IsPlaying answers false for it, so a sound looks
    // finished as soon as it starts.
    std::uint64_t Play(const engine::AudioClip&, float, bool, double, engine::AudioBus) override { return 1; }
    void SetLoop(std::uint64_t, bool) override {}
    void Stop(std::uint64_t) override {}
    // Repeated calls are written down too, so a single "audio paused" over several frames shows
    // that the engine calls this on a change and not in each frame.
    void SetPaused(bool paused) override { _journal.push_back(paused ? "audio paused" : "audio resumed"); }
    bool IsPlaying(std::uint64_t) const override { return false; }
    void Advance(double) override { _journal.push_back("audio"); }
    const std::vector<engine::PlayedSound>& Played() const override { return _played; }

private:
    Journal& _journal;
    // Stays empty; it is there because Played() returns a reference and needs an object that lives
    // as long as the backend.
    std::vector<engine::PlayedSound> _played;
};

class JournalRenderer : public engine::Renderer {
public:
    explicit JournalRenderer(Journal& journal) : _journal(journal) {}
    // Agrees to each frame, so drawing is never skipped on the renderer's account.
    bool WantsFrame() override { return true; }
    void Render(engine::Scene&, const engine::DrawList2D& interface, engine::Colour) override {
        // The number of quads shows that the interface's draw list is already filled when the
        // renderer is called.
        _journal.push_back("render " + std::to_string(interface.quads.size()) + " quads");
    }

private:
    Journal& _journal;
};

} // namespace journal_backends
