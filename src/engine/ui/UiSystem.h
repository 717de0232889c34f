#pragma once

#include "engine/core/WeakRef.h"
#include "engine/ui/PictureCache.h"
#include "engine/ui/TextRasteriser.h"

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {

class Button;
class Canvas;
class Engine;
class InputField;
class Scene;
class SceneObject;
struct DrawList2D;

// An element that takes pointer hits at a point, with its object's name.
struct UiHit {
    WeakRef<SceneObject> object;
    std::string name;
};

// The interface of the active scene: lays out every canvas, routes the first touch to buttons
// and text fields, and fills the engine's DrawList2D. Two steps of the frame (see InstallUi).
class UiSystem {
public:
    explicit UiSystem(Engine& engine);

    // Window size in pixels: the Input service's, else the reference 540 x 960.
    glm::ivec2 ScreenSize() const;
    // Lays out every canvas of the scene for the screen size (cheap; done before each use).
    void Layout(Scene& scene, glm::ivec2 screen);
    // Every active element whose rect contains the screen point (pixels, origin bottom left) and
    // that takes pointer hits there - a UiRect with raycastTarget and a picture, image or text -
    // front-most first: later canvases (by sortOrder) before earlier, children before parents,
    // later siblings before earlier ones.
    std::vector<UiHit> Raycast(Scene& scene, glm::vec2 screenPoint);
    // Presses and clicks buttons, focuses text fields and feeds them this frame's typing.
    void HandleInput(Scene& scene);
    // Replaces the draw list's quads with the interface of the scene, back to front.
    void Draw(Scene& scene, DrawList2D& list);

    TextRasteriser& Text() { return _text; }
    PictureCache& Pictures() { return _pictures; }

private:
    std::vector<Canvas*> SortedCanvases(Scene& scene) const;

    Engine& _engine;
    TextRasteriser _text;
    PictureCache _pictures;
    WeakRef<Button> _pressed;
    WeakRef<InputField> _focused;
};

// Provides the UiSystem (and a DrawList2D if no one has) and registers its steps: pointer routing
// in FramePhase::Input, after the input step (installed here if it is not yet), and layout and drawing at
// the end of FramePhase::Animation, after the animators (call InstallAnimation first), so the
// list is complete before any FramePhase::Draw step renders it.
UiSystem& InstallUi(Engine& engine);

// The interface raycast of the scene's engine; empty if the engine has no UiSystem.
std::vector<UiHit> RaycastUi(Scene& scene, glm::vec2 screenPoint);

} // namespace engine
