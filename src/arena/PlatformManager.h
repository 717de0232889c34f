#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "engine/core/WeakRef.h"

#include <cstdint>
#include <vector>

class BasePlatform;
class Character;

// A self-running arena: before its first frame it lays out a grid of platforms, each with an
// opponent on it, under a new top-level object "Platforms"; once more than 2 s have passed it
// springs them all in random order, one per frame. Its contestants take no turns.
class PlatformManager : public engine::Component {
public:
    // Must carry a kind of BasePlatform, and _aiTemplate a Character; otherwise the arena stays
    // empty and the fault is logged once.
    const engine::ObjectTemplate* _platformTemplate = nullptr;
    const engine::ObjectTemplate* _aiTemplate = nullptr;
    bool _ragdollActive = false;
    std::int32_t _widthCount = 3; // columns
    std::int32_t _depthCount = 3; // rows
    float _width = 5.0f;          // between columns
    float _depth = 5.0f;          // between rows
    float _widthSpace = 1.0f;     // shift of the whole grid along x
    float _depthSpace = 1.0f;     // shift of the whole grid along z

    // Platforms not yet sprung, column-major; entry k of the contestants stands on entry k.
    const std::vector<engine::WeakRef<BasePlatform>>& Platforms() const { return _platformList; }
    const std::vector<engine::WeakRef<Character>>& Characters() const { return _characterList; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Routine Fall();

    std::vector<engine::WeakRef<BasePlatform>> _platformList;
    std::vector<engine::WeakRef<Character>> _characterList;
    float _timer = 0.0f;
    bool _isFalled = false;
};
