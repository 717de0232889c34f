#pragma once

#include "engine/core/WeakRef.h"
#include "engine/ui/LayoutPlan.h"
#include "engine/ui/PictureCache.h"
#include "engine/ui/TextRasteriser.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Button;
class Canvas;
class Engine;
class Input;
class InputField;
class Scene;
class SceneObject;
struct DrawList2D;

// An element that takes pointer hits at a point, with its object's name.
struct UiHit {
    WeakRef<SceneObject> object;
    std::string name;
};

// The interface slot of the engine's frame: lays out every canvas of the active scene, routes the
// first touch to buttons and text fields, and fills the frame's DrawList2D when the frame is
// drawn. Its backends, set by the program: the text rasteriser and the picture file reader.
class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();

    // Window size in pixels: the Input service's, else the reference 540 x 960.
    glm::ivec2 ScreenSize() const;
    // Lays out every canvas of the scene for the screen size (cheap; done before each use).
    void Layout(Scene& scene, glm::ivec2 screen);
    // Every active element whose rect contains the screen point (pixels, origin bottom left) and
    // that takes pointer hits there - a UiRect with raycastTarget and a picture, image or text -
    // front-most first: later canvases (by sortOrder) before earlier, children before parents,
    // later siblings before earlier ones.
    std::vector<UiHit> Raycast(Scene& scene, glm::vec2 screenPoint);
    // The frame's input step: presses and clicks buttons, focuses text fields and feeds them this
    // frame's typing, and asks the platform for text input while a field is focused.
    void HandleInput(Scene& scene, Input& input);
    // The frame's interface step: lays out every canvas and, when list is given (a frame that is
    // drawn), appends the scene's interface to it. A frame not drawn lays out the world-space
    // canvases' elements but leaves their screen placement as the last layout left it.
    void Update(Scene& scene, DrawList2D* list);
    // Appends the interface of the scene to the list, back to front.
    void Draw(Scene& scene, DrawList2D& list);

    // Gives a text field the focus, as a tap on it would (a screen whose first step is typing).
    void Focus(InputField& field);
    // The button with the keyboard focus, if any.
    Button* KeyFocusOrNull() { return _keyButton.Get(); }
    // Gives a button the keyboard focus (back on the control that opened a card, once it closes).
    void FocusButton(Button& button);
    // A key was pressed since the last touch: the focused button shows its ring (a finger or the
    // mouse alone sees none, as in a browser).
    bool KeyboardInUse() const { return _keyboardInUse; }

    // The text backend; null until one is set (then text measures 0 and draws nothing).
    TextRasteriser* TextOrNull() { return _text.get(); }
    void SetText(std::unique_ptr<TextRasteriser> text) { _text = std::move(text); }
    PictureCache& Pictures() { return _pictures; }

private:
    // Layout; placeWorldCanvases false leaves world-space canvases where the screen had them.
    void LayoutCanvases(Scene& scene, glm::ivec2 screen, bool placeWorldCanvases);
    std::vector<Canvas*> SortedCanvases(Scene& scene) const;
    // The canvas's layout order, built again once the scene's structure changed.
    LayoutPlan& PlanFor(const Scene& scene, const Canvas& canvas);
    // Tab and Down move the keyboard focus to the next control on screen (top to bottom, then left
    // to right), Up to the one before; Return and Space press the focused button.
    void HandleKeys(Scene& scene, const Input& input, bool paused, double now);
    // A ring round the focused control, so a keyboard player sees where Return goes.
    void DrawFocusRing(Scene& scene, const SceneObject& object, DrawList2D& list);

    Engine& _engine;
    std::unique_ptr<TextRasteriser> _text;
    PictureCache _pictures;
    WeakRef<Button> _pressed;
    WeakRef<InputField> _focused;
    WeakRef<Button> _keyButton;
    bool _keyboardInUse = false;
    // Layout orders of the canvases, for the scene structure _plansVersion.
    std::unordered_map<const Canvas*, LayoutPlan> _plans;
    std::uint64_t _plansVersion = 0;
};

// The interface raycast of the scene's engine.
std::vector<UiHit> RaycastUi(Scene& scene, glm::vec2 screenPoint);

} // namespace engine
