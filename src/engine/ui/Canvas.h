#pragma once

#include "engine/core/Component.h"

#include <algorithm>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

enum class CanvasMode {
    // Fills the window: the interface of the screen.
    ScreenSpace,
    // Hangs at its object's world position: a label over something in the scene, drawn facing
    // the screen at the size its rect would have at that distance from the main camera.
    WorldSpace
};

// An interface root. Its children with a UiRect are laid out in reference units.
// Screen space (on a top-level object): the canvas is scaled by the smaller of the width and height
// ratios, so the whole reference resolution fits in any window (a wider or taller one adds room
// on that side) and a window twice the reference size in both directions draws everything twice
// as large. The canvas object sits at the screen's bottom-left corner, so world positions of its
// elements are screen pixels (origin bottom left, y up) - the space of touches and of the raycast.
// World space (on any object): the canvas rect is referenceResolution units, centred on the point
// where the main camera sees the object's world position, unitsPerMetre units to a metre there;
// the object's own transform is left alone. Behind the camera, or with no camera, it is not drawn.
class Canvas : public Component {
public:
    CanvasMode renderMode = CanvasMode::ScreenSpace;
    glm::vec2 referenceResolution{540.0f, 960.0f};
    // World space only: interface units per world metre.
    float unitsPerMetre = 100.0f;
    // World space only: while the point it hangs at is on screen, the canvas slides sideways to
    // stay whole this many pixels inside the screen's edges (a label over someone at the edge);
    // below 0 it is drawn where the point is, cut by the edge.
    float keepOnScreenMargin = -1.0f;
    // Canvases draw in ascending order (equal orders in creation order); higher ones take hits first.
    int sortOrder = 0;
    // Screen space only, in a window wider than tall: the part of the screen the canvas fills
    // (fractions: min x, min y, max x, max y; origin bottom left) and the reference it fits there
    // (zero: referenceResolution). A landscape window then sets panels beside the arena, each as
    // large as its part allows, instead of one narrow column.
    glm::vec4 landscapeArea{0.0f, 0.0f, 1.0f, 1.0f};
    glm::vec2 landscapeReference{0.0f, 0.0f};

    static bool IsLandscape(glm::ivec2 screen) { return screen.x > screen.y; }
    // Where the canvas lies on a screen of that size, in pixels: min corner and size.
    glm::vec4 AreaFor(glm::ivec2 screen) const {
        const glm::vec2 size(screen);
        if (!IsLandscape(screen)) {
            return {0.0f, 0.0f, size.x, size.y};
        }
        return {landscapeArea.x * size.x, landscapeArea.y * size.y,
                (landscapeArea.z - landscapeArea.x) * size.x, (landscapeArea.w - landscapeArea.y) * size.y};
    }
    glm::vec2 ReferenceFor(glm::ivec2 screen) const {
        return IsLandscape(screen) && landscapeReference.x > 0.0f && landscapeReference.y > 0.0f
                   ? landscapeReference
                   : referenceResolution;
    }
    float ScaleFor(glm::ivec2 screen) const {
        const glm::vec4 area = AreaFor(screen);
        const glm::vec2 reference = ReferenceFor(screen);
        return std::min(area.z / reference.x, area.w / reference.y);
    }
    // The canvas rect in reference units at the last layout.
    glm::vec2 Size() const { return _size; }
    void SetLaidOutSize(glm::vec2 size) { _size = size; }

    // Maps the world transforms of the canvas's elements to screen pixels (origin bottom left):
    // identity in screen space; in world space set by UiSystem::Layout, by drawing and by
    // raycasts (each lays out first), not by the layout of a frame that is not drawn.
    const glm::mat4& ElementsToScreen() const { return _elementsToScreen; }
    // False while a world-space canvas has no camera in front of it.
    bool OnScreen() const { return _onScreen; }
    void SetScreenPlacement(const glm::mat4& elementsToScreen, bool onScreen) {
        _elementsToScreen = elementsToScreen;
        _onScreen = onScreen;
    }

private:
    glm::vec2 _size{540.0f, 960.0f};
    glm::mat4 _elementsToScreen{1.0f};
    bool _onScreen = true;
};

} // namespace engine
