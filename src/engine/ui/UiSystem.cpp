/*
 * Lays out the interface's canvases, turns touches and keys into button clicks and field focus,
 * and draws the result as a back-to-front list of quads. Raycasts and drawing both lay out first,
 * since they read the rects and screen matrices that layout leaves behind. HandleInput settles the
 * pressed button and the focused field, lets HandleKeys move the keyboard's choice, then feeds the
 * focused field; drawing shows that same state. Screen points here have their origin at the bottom
 * left, while quads count y down from the top.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

namespace engine {

namespace {

// An object takes hits only if its rect is enabled and flagged for it and it has at least one
// enabled picture, image or label. A button with no visual of its own is still reached through its
// children, since FindInParents climbs from the element hit.
bool TakesHits(const SceneObject& object, const UiRect& rect) {
    if (!rect.raycastTarget || !rect.Enabled()) {
        return false;
    }
    auto enabled = [](const Component* c) { return c != nullptr && c->Enabled(); };
    return enabled(object.GetComponent<PictureWidget>()) || enabled(object.GetComponent<ImageElement>()) ||
           enabled(object.GetComponent<TextLabel>());
}

// Tests the point in the element's own units by undoing its whole transform, so a turned or scaled
// element is hit by its real outline. Edges count as inside: a 100 x 40 rect with a central pivot
// runs from (-50, -20) to (50, 20), and a local point (50, 0) hits it.
bool Contains(const SceneObject& object, const UiRect& rect, const glm::mat4& toScreen, glm::vec2 point) {
    const glm::mat4 toLocal = glm::inverse(toScreen * object.LocalToWorld());
    const glm::vec4 local = toLocal * glm::vec4(point, 0.0f, 1.0f);
    const glm::vec2 min = rect.RectMin();
    const glm::vec2 max = min + rect.RectSize();
    return local.x >= min.x && local.x <= max.x && local.y >= min.y && local.y <= max.y;
}

// Walks active objects back to front (parents before children, siblings in order).
template <class Visit> void WalkBackToFront(SceneObject& object, Visit& visit) {
    // Ends the descent as well: Draw shows nothing under an inactive object, so nothing there may
    // be hit or focused.
    if (!object.ActiveSelf()) {
        return;
    }
    visit(object);
    for (SceneObject* child : object.Children()) {
        WalkBackToFront(*child, visit);
    }
}

// Climbs from the object itself towards the root and gives the nearest enabled T, passing over
// disabled ones. A null object gives null, so a raycast without hits needs no check of its own.
template <class T> T* FindInParents(SceneObject* object) {
    for (; object != nullptr; object = object->Parent()) {
        if (T* found = object->GetComponent<T>(); found != nullptr && found->Enabled()) {
            return found;
        }
    }
    return nullptr;
}

// A button counts a tap only when it is drawn fully opaque: one still fading in (or out) is not yet
// (or no longer) what the player sees, and a tap on it would be a guess.
bool FullyShown(const SceneObject& object) {
    float alpha = 1.0f;
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const UiRect* rect = o->GetComponent<UiRect>()) {
            alpha *= rect->alpha;
        }
    }
    // Alphas multiply up the parents as they multiply down in Draw, and the small margin absorbs
    // rounding. A child at 1 under a parent at 0.5 gives 0.5 and refuses the tap.
    return alpha >= 0.999f;
}

Colour Multiply(Colour a, Colour b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Turns a rect in an element's units into a window quad (origin top left, y down).
struct QuadMaker {
    float screenHeight;
    // Takes element units to screen pixels, y up: callers pass the canvas's screen matrix times
    // the object's own.
    glm::mat4 toWorld;

    Quad2D Make(glm::vec2 min, glm::vec2 size) const {
        const glm::vec4 centre = toWorld * glm::vec4(min + size * 0.5f, 0.0f, 1.0f);
        // With w at 0 the translation drops out, so the length of each axis is the quad's size in
        // pixels: a width of 100 at scale 2 gives 200.
        const glm::vec2 axisX = glm::vec2(toWorld * glm::vec4(size.x, 0.0f, 0.0f, 0.0f));
        const glm::vec2 axisY = glm::vec2(toWorld * glm::vec4(0.0f, size.y, 0.0f, 0.0f));
        Quad2D quad;
        quad.width = glm::length(axisX);
        quad.height = glm::length(axisY);
        // The corner is worked out from the centre as if the quad were not turned; the turn goes
        // separately in rotationDegrees. On a screen 960 high, a centre 100 up and a height of 40
        // give y = 960 - 100 - 20 = 840.
        quad.x = centre.x - quad.width * 0.5f;
        quad.y = (screenHeight - centre.y) - quad.height * 0.5f;
        // Counter-clockwise on screen in y-up space is negative in the list's y-down space.
        quad.rotationDegrees = -glm::degrees(std::atan2(axisX.y, axisX.x));
        return quad;
    }
    // Pixels per element unit along y: the size text is rasterised at.
    float PixelScale() const { return glm::length(glm::vec2(toWorld * glm::vec4(0.0f, 1.0f, 0.0f, 0.0f))); }
};

// A control the keyboard can reach, with where it shows.
struct Focusable {
    SceneObject* object = nullptr;
    Button* button = nullptr;
    InputField* field = nullptr;
    glm::vec2 centre{0.0f}; // screen pixels, origin bottom left
};

// Uses the rect's centre and not its pivot, so the keyboard order does not depend on how each
// control's pivot is set.
glm::vec2 ScreenCentre(const SceneObject& object, const UiRect& rect, const glm::mat4& toScreen) {
    const glm::vec4 centre =
        toScreen * object.LocalToWorld() * glm::vec4(rect.RectMin() + rect.RectSize() * 0.5f, 0.0f, 1.0f);
    return {centre.x, centre.y};
}

const Canvas* CanvasOf(const SceneObject& object) {
    for (const SceneObject* o = &object; o != nullptr; o = o->Parent()) {
        if (const Canvas* canvas = o->GetComponent<Canvas>()) {
            return canvas;
        }
    }
    return nullptr;
}

// A nine-slice image element as nine quads: corners at their size, edges stretched along, the
// middle stretched both ways.
void DrawSliced(const ImageElement& element, glm::vec2 min, glm::vec2 size, const QuadMaker& maker,
                Colour colour, DrawList2D& list) {
    const Image& image = *element.image;
    // Borders shrink to half the element at most, so opposite corners meet instead of overlapping:
    // a border of 20 on an element 30 wide becomes 15.
    const float bx = std::min(element.sliceBorder, size.x * 0.5f);
    const float by = std::min(element.sliceBorder, size.y * 0.5f);
    // One border unit samples one image pixel, so a border of 16 on an image 64 wide covers u from
    // 0 to 0.25. A border shrunk above samples a narrower strip too. The max keeps an image
    // without width from dividing by zero.
    const float ub = bx / static_cast<float>(std::max(1, image.Width()));
    const float vb = by / static_cast<float>(std::max(1, image.Height()));
    const float xs[4] = {min.x, min.x + bx, min.x + size.x - bx, min.x + size.x};
    const float us[4] = {0.0f, ub, 1.0f - ub, 1.0f};
    // Element y runs up, image v runs down from the top.
    const float ys[4] = {min.y, min.y + by, min.y + size.y - by, min.y + size.y};
    const float vs[4] = {1.0f, 1.0f - vb, vb, 0.0f};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const glm::vec2 cellMin(xs[column], ys[row]);
            const glm::vec2 cellSize(xs[column + 1] - xs[column], ys[row + 1] - ys[row]);
            // Shrunk borders leave the middle column or row without size, and it adds no quad.
            if (cellSize.x <= 0.0f || cellSize.y <= 0.0f) {
                continue;
            }
            Quad2D quad = maker.Make(cellMin, cellSize);
            quad.image = element.image;
            quad.u0 = us[column];
            quad.u1 = us[column + 1];
            // Rows count up from the element's bottom while v counts down from the image's top, so
            // the upper edge of a row, at row + 1, gives v0.
            quad.v0 = vs[row + 1];
            quad.v1 = vs[row];
            quad.colour = colour;
            list.quads.push_back(std::move(quad));
        }
    }
}

} // namespace

UiSystem::UiSystem(Engine& engine) : _engine(engine), _pictures(engine.GetResources(), engine.GetLog()) {}

UiSystem::~UiSystem() = default;

glm::ivec2 UiSystem::ScreenSize() const {
    const glm::ivec2 size = _engine.GetInput().WindowSize();
    if (size.x > 0 && size.y > 0) {
        return size;
    }
    // Without a window size layout still gets a positive one, so rects can be read even then.
    return {540, 960};
}

std::vector<Canvas*> UiSystem::SortedCanvases(Scene& scene) const {
    std::vector<Canvas*> canvases = scene.FindComponents<Canvas>();
    // Stable, so canvases of equal sortOrder keep the scene's order from call to call, and hit
    // tests agree with drawing about which one is in front.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return canvases;
}

// A world-space canvas: its rect centred where the main camera sees its object, at the size it
// has at that distance. The object's own transform (rotation included) is left out. Without
// onScreen only its elements' rects are laid out, its screen placement left as it was.
static void PlaceInWorld(const Scene& scene, Canvas& canvas, LayoutPlan& plan, glm::ivec2 screen,
                         bool onScreen) {
    SceneObject& root = canvas.Object();
    const glm::vec2 size = canvas.referenceResolution;
    canvas.SetLaidOutSize(size);
    // The rect is centred on 0, so the middle of the canvas, not a corner, lands on the point
    // where its object is seen. A canvas of 200 x 100 starts at (-100, -50).
    plan.Run(-0.5f * size, size);
    if (!onScreen) {
        return;
    }
    const Camera* camera = Camera::Main(scene);
    // Without a camera, a screen or a positive unitsPerMetre there is no scale to work out, so the
    // canvas gets an identity matrix and false instead of a placement.
    if (camera == nullptr || screen.x <= 0 || screen.y <= 0 || canvas.unitsPerMetre <= 0.0f) {
        canvas.SetScreenPlacement(glm::mat4(1.0f), false);
        return;
    }
    const glm::vec2 screenSize(screen);
    const glm::vec3 seen = camera->WorldToScreenPoint(root.Position(), screenSize);
    // A point behind the camera or nearer than its near plane is not placed; the scale below
    // divides by this depth.
    if (seen.z < camera->nearPlane) {
        canvas.SetScreenPlacement(glm::mat4(1.0f), false);
        return;
    }
    // Pixels that one metre covers at the depth seen.z. With a screen 960 high, a field of view of
    // 90 degrees and a depth of 4, that is 960 / (2 * 1 * 4) = 120.
    const float pixelsPerMetre =
        screenSize.y / (2.0f * std::tan(glm::radians(camera->fieldOfViewDegrees) * 0.5f) * seen.z);
    // At 100 units per metre and a worldCanvasScale of 1, those 120 pixels make a unit 1.2 pixels.
    const float scale = pixelsPerMetre * camera->worldCanvasScale / canvas.unitsPerMetre;
    glm::vec3 at = seen;
    // A negative margin turns this off, and a canvas whose point has already left by a side is not
    // pulled back. Only x is held.
    if (canvas.keepOnScreenMargin >= 0.0f && at.x >= 0.0f && at.x <= screenSize.x) {
        const float half = 0.5f * size.x * scale;
        const float low = canvas.keepOnScreenMargin + half;
        const float high = screenSize.x - canvas.keepOnScreenMargin - half;
        // For a canvas drawn 200 wide on a screen of 540 with a margin of 10, the centre stays
        // between 110 and 430. One too wide to fit would turn the range round, which std::clamp
        // does not allow, so it stays where it was seen.
        if (low <= high) {
            at.x = std::clamp(at.x, low, high);
        }
    }
    // The camera's point is top-left based; the interface's is bottom-left.
    const glm::mat4 place = glm::translate(glm::mat4(1.0f), {at.x, screenSize.y - at.y, 0.0f}) *
                            glm::scale(glm::mat4(1.0f), {scale, scale, 1.0f});
    // Undoes the root's own transform, because each element is later multiplied by a LocalToWorld
    // that contains it. What remains is the element's place within the canvas.
    canvas.SetScreenPlacement(place * glm::inverse(root.LocalToWorld()), true);
}

void UiSystem::Layout(Scene& scene, glm::ivec2 screen) {
    LayoutCanvases(scene, screen, true);
}

// Plans are good for one structure version of the scene. The first request after a change drops
// them all, including any keyed by a canvas that is gone, and each is built again when its canvas
// is next asked for. Do not keep the returned reference past a change of structure.
LayoutPlan& UiSystem::PlanFor(const Scene& scene, const Canvas& canvas) {
    if (scene.StructureVersion() != _plansVersion) {
        _plans.clear();
        _plansVersion = scene.StructureVersion();
    }
    // A canvas already known keeps its plan, so Build runs only for a new key.
    auto [it, added] = _plans.try_emplace(&canvas);
    if (added) {
        it->second.Build(canvas.Object());
    }
    return it->second;
}

void UiSystem::LayoutCanvases(Scene& scene, glm::ivec2 screen, bool placeWorldCanvases) {
    for (Canvas* canvas : scene.FindComponents<Canvas>(true)) {
        LayoutPlan& plan = PlanFor(scene, *canvas);
        if (canvas->renderMode == CanvasMode::WorldSpace) {
            PlaceInWorld(scene, *canvas, plan, screen, placeWorldCanvases);
            continue;
        }
        // A screen canvas is placed by its root's own position and scale, set below, so the extra
        // matrix stays the identity.
        canvas->SetScreenPlacement(glm::mat4(1.0f), true);
        SceneObject& root = canvas->Object();
        const float scale = canvas->ScaleFor(screen);
        const glm::vec4 area = canvas->AreaFor(screen);
        // The area in canvas units: 1080 pixels at scale 2 are 540 units, which the root's scale
        // turns back into 1080 pixels.
        const glm::vec2 size = glm::vec2(area.z, area.w) / scale;
        root.SetLocalPosition({area.x, area.y, 0.0f});
        root.SetLocalScale({scale, scale, 1.0f});
        canvas->SetLaidOutSize(size);
        plan.Run(glm::vec2(0.0f), size);
    }
}

// Gives hits front to back: objects are visited in drawing order and the list is reversed at the
// end, so the first hit is the one drawn on top. It lays out first, so the test uses the scene as
// it stands now.
std::vector<UiHit> UiSystem::Raycast(Scene& scene, glm::vec2 screenPoint) {
    Layout(scene, ScreenSize());
    std::vector<UiHit> hits;
    const glm::mat4* toScreen = nullptr;
    auto visit = [&](SceneObject& object) {
        const UiRect* rect = object.GetComponent<UiRect>();
        if (rect != nullptr && TakesHits(object, *rect) && Contains(object, *rect, *toScreen, screenPoint)) {
            hits.push_back({WeakRef<SceneObject>(object), object.Name()});
        }
    };
    for (Canvas* canvas : SortedCanvases(scene)) {
        if (!canvas->OnScreen()) {
            continue;
        }
        // The visitor reads this through the captured pointer, so it must be set before the canvas
        // is walked.
        toScreen = &canvas->ElementsToScreen();
        WalkBackToFront(canvas->Object(), visit);
    }
    std::reverse(hits.begin(), hits.end());
    return hits;
}

// Works in a fixed order: controls that went inactive are dropped, then the touch is handled, then
// the keys, and only then does the focused field take its typing. Text typed in the same frame as
// a tap therefore goes to the field just tapped. Only the first touch is read.
void UiSystem::HandleInput(Scene& scene, Input& frameInput) {
    Input* input = &frameInput;
    const double now = _engine.Time().time;
    // While the game is paused only a pause menu's elements answer; the game behind it ignores
    // taps and typing, and a press held from before the pause is let go without a click.
    const bool paused = _engine.Time().paused;
    // Null gives false, so the results of FindInParents can be passed in unchecked.
    auto answers = [paused](const Component* element) {
        return element != nullptr && (!paused || element->Object().RunsWhilePaused());
    };
    Button* pressed = _pressed.Get();
    // Comes before the touch is read, so a button switched off while held cannot be clicked when
    // the finger lifts.
    if (pressed != nullptr && (!pressed->IsActiveAndEnabled() || !answers(pressed))) {
        pressed->SetPressedState(false);
        _pressed.Reset();
        pressed = nullptr;
    }
    // An inactive field loses its focus for good, unlike one that merely waits behind a pause.
    if (InputField* field = _focused.Get(); field != nullptr && !field->IsActiveAndEnabled()) {
        field->SetFocused(false, now);
        _focused.Reset();
    }
    if (input->TouchCount() > 0) {
        const Touch& touch = input->GetTouch(0);
        // Casts afresh on each call, as the finger or the layout may have moved. A label or
        // picture inside a button counts as the button.
        auto frontButton = [&]() -> Button* {
            const std::vector<UiHit> hits = Raycast(scene, touch.position);
            return hits.empty() ? nullptr : FindInParents<Button>(hits.front().object.Get());
        };
        if (touch.phase == TouchPhase::Began) {
            // A finger or the mouse takes over from the keyboard: no ring where it did not point.
            _keyButton.Reset();
            _keyboardInUse = false;
            const std::vector<UiHit> hits = Raycast(scene, touch.position);
            // The front hit alone decides: a panel over a button swallows the tap, since the
            // search climbs from the panel and does not look at what lies beneath.
            SceneObject* front = hits.empty() ? nullptr : hits.front().object.Get();
            Button* button = FindInParents<Button>(front);
            if (answers(button) && button->interactable && FullyShown(button->Object())) {
                _pressed = button;
                button->SetPressedState(true);
            }
            InputField* field = FindInParents<InputField>(front);
            if (!answers(field)) {
                field = nullptr;
            }
            // A tap on a pause menu leaves the game's focused field as it was, for after it.
            if (field != _focused.Get() && !(paused && field == nullptr)) {
                // _focused and the fields' own flags have to change together, the old field let go
                // before the new one is told. A tap on nothing leaves _focused null and ends the
                // editing.
                if (InputField* old = _focused.Get()) {
                    old->SetFocused(false, now);
                }
                _focused = field;
                if (field != nullptr) {
                    field->SetFocused(true, now);
                }
            }
        } else if (pressed != nullptr &&
                   (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary)) {
            // Feedback follows the finger: sliding off the button releases it visually.
            pressed->SetPressedState(frontButton() == pressed);
        } else if (pressed != nullptr && touch.phase == TouchPhase::Ended) {
            const bool over = frontButton() == pressed;
            pressed->SetPressedState(false);
            // Let go before the handler runs, so nothing it does finds this press still held.
            _pressed.Reset();
            // Asked again on release, as interactable and the alpha may have changed since the
            // press. A finger lifted away from the button gives no click.
            if (over && pressed->interactable && FullyShown(pressed->Object()) && pressed->onClick) {
                // A copy: the handler may destroy the button, and its function with it.
                auto onClick = pressed->onClick;
                onClick();
            }
        } else if (pressed != nullptr && touch.phase == TouchPhase::Canceled) {
            pressed->SetPressedState(false);
            _pressed.Reset();
        }
    }
    // After the touch, so Tab starts from the focus a tap has just set; before ApplyInput, so a
    // field reached by Tab is the one that gets this frame's input.
    HandleKeys(scene, *input, paused, now);
    InputField* field = _focused.Get();
    if (field != nullptr && !answers(field)) {
        // Keeps its focus for after the pause, but takes no typing and hides the keyboard.
        field = nullptr;
    } else if (field != nullptr) {
        field->ApplyInput(*input);
        // The field may end its own editing, on Return for one, and _focused must follow its flag.
        if (!field->IsFocused()) {
            _focused.Reset();
            field = nullptr;
        }
    }
    if (field != nullptr) {
        const UiRect* rect = field->Object().GetComponent<UiRect>();
        const glm::vec3 origin = field->Object().Position();
        const glm::vec3 scale = field->Object().LossyScale();
        // The pivot's position plus the scaled min corner: a pivot at (270, 400), a RectMin of
        // (-100, -20) and a scale of 2 give (70, 360). A field without a rect gives a point of no
        // size.
        const glm::vec2 min =
            rect ? glm::vec2(origin) + rect->RectMin() * glm::vec2(scale) : glm::vec2(origin);
        const glm::vec2 size = rect ? rect->RectSize() * glm::vec2(scale) : glm::vec2(0.0f);
        input->RequestTextInput(true, min, size);
    } else {
        input->RequestTextInput(false);
    }
}

void UiSystem::Update(Scene& scene, DrawList2D* list) {
    _pictures.StartFrame();
    // Every frame is laid out, drawn or not: components read their rects (a plate sized to its
    // name, a banner fitted to its text) in the next frame's steps. Where the camera shows the
    // world canvases only drawing and raycasts read, and both lay out first: a frame not drawn
    // leaves it out (a ninth of a headless level's work).
    if (list != nullptr) {
        Draw(scene, *list);
    } else {
        LayoutCanvases(scene, ScreenSize(), false);
    }
}

// Each object adds its picture, then its image, then its text, and its children follow on top of
// it. The focus ring comes last of all.
void UiSystem::Draw(Scene& scene, DrawList2D& list) {
    const glm::ivec2 screen = ScreenSize();
    Layout(scene, screen);
    const double now = _engine.Time().time;
    const float screenHeight = static_cast<float>(screen.y);

    // What a subtree inherits: extra takes world units to the screen with the shrink of pressed
    // buttons folded in, while alpha and tint multiply on the way down.
    struct Frame {
        glm::mat4 extra;
        float alpha;
        Colour tint;
    };
    std::vector<Frame> stack;

    // On a high-density screen text is rasterised at the drawable's resolution, so it stays sharp
    // when the renderer scales the interface from window points to pixels.
    float density = 1.0f;
    if (const float scale = _engine.Events().PixelScale(); scale > 0.0f) {
        density = scale;
    }
    TextRasteriser* text = _text.get();
    auto drawText = [&](const TextLabel& label, const UiRect& rect, const QuadMaker& maker, Colour colour,
                        const InputField* caretOf) {
        // Rasterised pixels per element unit, which toUnits turns back. A font size of 32 at scale
        // 1.5 and density 2 is rasterised at 96, and 96 / 3 brings it back to 32 units.
        const float pixelScale = maker.PixelScale() * density;
        // Also keeps an element scaled to nothing from dividing by zero below.
        if (pixelScale <= 0.0f || text == nullptr) {
            return;
        }
        const int pixels = std::max(1, static_cast<int>(std::lround(label.FontSize() * pixelScale)));
        const float toUnits = 1.0f / pixelScale;
        const glm::vec2 min = rect.RectMin();
        const glm::vec2 size = rect.RectSize();
        // Laid out once per change of text, size or width; not measured again every frame.
        const TextLayout& layout =
            label.Layout(*text, pixels, label.Wrap() ? std::floor(size.x * pixelScale) : 0.0f);
        const std::vector<std::string>& lines = layout.lines;
        const float lineHeight = static_cast<float>(text->LineHeight(pixels)) * toUnits;
        const float total = lineHeight * static_cast<float>(lines.size());
        // The upper edge of the first line, y up; this value serves Top. For Middle, 60 units of
        // text in a rect from -50 to 50 start at -50 + (100 + 60) / 2 = 30 and end at -30.
        float top = min.y + size.y;
        if (label.VerticalAlign() == TextVerticalAlign::Middle) {
            top = min.y + (size.y + total) * 0.5f;
        } else if (label.VerticalAlign() == TextVerticalAlign::Bottom) {
            top = min.y + total;
        }
        // Overwritten for each line drawn, so it ends at the right end of the last one, where the
        // caret belongs.
        float caretX = 0.0f;
        auto lineLeft = [&](std::size_t i) {
            const float width = layout.widths[i] * toUnits;
            return label.Align() == TextAlign::Center  ? min.x + (size.x - width) * 0.5f
                   : label.Align() == TextAlign::Right ? min.x + size.x - width
                                                       : min.x;
        };
        if (caretOf != nullptr && caretOf->AllSelected()) {
            // Selected all: the text on a highlight, as text fields everywhere show it.
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const float lineTop = top - lineHeight * static_cast<float>(i);
                // Two pixels wider than the text on each side, and pushed before the lines so that
                // it lies behind them.
                Quad2D mark = maker.Make({lineLeft(i) - 2.0f * toUnits, lineTop - lineHeight},
                                         {layout.widths[i] * toUnits + 4.0f * toUnits, lineHeight});
                mark.colour = {0.62f, 0.78f, 1.0f, 1.0f};
                list.quads.push_back(std::move(mark));
            }
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const float width = layout.widths[i] * toUnits;
            float left = min.x;
            if (label.Align() == TextAlign::Center) {
                left = min.x + (size.x - width) * 0.5f;
            } else if (label.Align() == TextAlign::Right) {
                left = min.x + size.x - width;
            }
            caretX = left + width;
            const float lineTop = top - lineHeight * static_cast<float>(i);
            // An empty line gives no picture but still takes up its height, because lineTop comes
            // from the index.
            if (ImagePtr image = text->RenderLine(lines[i], pixels)) {
                const glm::vec2 quadSize = glm::vec2(image->Width(), image->Height()) * toUnits;
                // Hung from the top of the line at the picture's own size, which need not match
                // the measured width or the line height.
                Quad2D quad = maker.Make({left, lineTop - quadSize.y}, quadSize);
                quad.image = image;
                quad.colour = colour;
                list.quads.push_back(std::move(quad));
            }
        }
        if (caretOf != nullptr && caretOf->CaretVisible(now)) {
            // With no lines at all the loop never set caretX, so alignment alone places the caret:
            // at the left edge, the right edge or the middle.
            if (lines.empty() || lines.back().empty()) {
                caretX = label.Align() == TextAlign::Left    ? min.x
                         : label.Align() == TextAlign::Right ? min.x + size.x
                                                             : min.x + size.x * 0.5f;
            }
            const float lineTop = top - lineHeight * static_cast<float>(lines.empty() ? 0 : lines.size() - 1);
            Quad2D caret =
                maker.Make({caretX + 1.0f * toUnits, lineTop - lineHeight}, {2.0f * toUnits, lineHeight});
            caret.colour = colour;
            list.quads.push_back(std::move(caret));
        }
    };

    // Filled just before the walk, with the focused field at most. Labels are matched to it by
    // address, since a field and its label may sit on different objects.
    std::vector<const InputField*> focusedLabels;
    // Takes itself as an argument because a lambda cannot name itself. The frame is passed by
    // value, so what one branch changes does not reach its siblings.
    auto visit = [&](auto& self, SceneObject& object, Frame frame) -> void {
        if (!object.ActiveSelf()) {
            return;
        }
        const UiRect* rect = object.GetComponent<UiRect>();
        if (rect != nullptr) {
            // Counts even when the rect is disabled: such an object draws nothing itself but still
            // fades its children.
            frame.alpha *= rect->alpha;
        }
        if (const Button* button = object.GetComponent<Button>(); button != nullptr && button->IsPressed()) {
            const glm::vec3 pivot = object.Position();
            // Scales about the button's pivot: read from the right, the pivot moves to 0, the
            // scale applies, and the pivot moves back. With a pressedScale of 0.9, a point 100 to
            // the right of the pivot shows 90 to the right. Being in extra, the shrink carries the
            // children along and leaves the objects' own transforms alone.
            frame.extra =
                frame.extra * glm::translate(glm::mat4(1.0f), pivot) *
                glm::scale(glm::mat4(1.0f), glm::vec3(button->pressedScale, button->pressedScale, 1.0f)) *
                glm::translate(glm::mat4(1.0f), -pivot);
            frame.tint = Multiply(frame.tint, button->pressedTint);
        }
        if (rect != nullptr && rect->Enabled() && frame.alpha > 0.0f) {
            const QuadMaker maker{screenHeight, frame.extra * object.LocalToWorld()};
            const Colour fade{frame.tint.r, frame.tint.g, frame.tint.b, frame.tint.a * frame.alpha};
            if (const PictureWidget* picture = object.GetComponent<PictureWidget>();
                picture && picture->Enabled()) {
                Quad2D quad = maker.Make(rect->RectMin(), rect->RectSize());
                // Null for an empty picture and for one that failed to load; the quad is added
                // either way.
                quad.image = _pictures.Load(picture->GetPicture());
                quad.colour = Multiply(picture->Tint(), fade);
                list.quads.push_back(std::move(quad));
            }
            if (const ImageElement* element = object.GetComponent<ImageElement>();
                element && element->Enabled()) {
                const Colour colour = Multiply(element->colour, fade);
                // Slicing needs both an image and a border; anything else is one quad over the
                // element's uv rect.
                if (element->image && element->sliceBorder > 0.0f) {
                    DrawSliced(*element, rect->RectMin(), rect->RectSize(), maker, colour, list);
                } else {
                    Quad2D quad = maker.Make(rect->RectMin(), rect->RectSize());
                    quad.image = element->image;
                    quad.u0 = element->uv.x;
                    quad.v0 = element->uv.y;
                    quad.u1 = element->uv.z;
                    quad.v1 = element->uv.w;
                    quad.colour = colour;
                    list.quads.push_back(std::move(quad));
                }
            }
            if (const TextLabel* label = object.GetComponent<TextLabel>(); label && label->Enabled()) {
                const InputField* caretOf = nullptr;
                for (const InputField* field : focusedLabels) {
                    if (field->textLabel.Get() == label) {
                        caretOf = field;
                    }
                }
                drawText(*label, *rect, maker, Multiply(label->TextColour(), fade), caretOf);
            }
        }
        for (SceneObject* child : object.Children()) {
            self(self, *child, frame);
        }
    };
    if (InputField* field = _focused.Get()) {
        focusedLabels.push_back(field);
    }
    for (Canvas* canvas : SortedCanvases(scene)) {
        if (canvas->OnScreen()) {
            visit(visit, canvas->Object(),
                  Frame{canvas->ElementsToScreen(), 1.0f, Colour{1.0f, 1.0f, 1.0f, 1.0f}});
        }
    }
    // Over everything, so no later canvas hides where the keys go.
    if (const Button* button = _keyButton.Get()) {
        // Focused for Return whatever the input, but ringed only for a keyboard player.
        if (_keyboardInUse) {
            DrawFocusRing(scene, button->Object(), list);
        }
    } else if (const InputField* field = _focused.Get(); field != nullptr && field->IsActiveAndEnabled()) {
        DrawFocusRing(scene, field->Object(), list);
    }
}

// Only records the choice: if the button cannot be reached, the next HandleKeys drops it.
void UiSystem::FocusButton(Button& button) {
    _keyButton = button;
}

// The old field is told before the new one, and the keyboard's button is let go, so Return goes to
// the field instead of clicking.
void UiSystem::Focus(InputField& field) {
    // A field that already has the focus is not told again, so its caret keeps blinking from the
    // same start.
    if (_focused.Get() == &field) {
        return;
    }
    const double now = _engine.Time().time;
    if (InputField* old = _focused.Get()) {
        old->SetFocused(false, now);
    }
    _keyButton.Reset();
    _focused = field;
    field.SetFocused(true, now);
}

// Lists the reachable controls afresh, drops a chosen button that is no longer among them, then
// either moves the choice or clicks it, never both in one call. It runs no layout of its own and
// reads the rects and matrices of the latest one.
void UiSystem::HandleKeys(Scene& scene, const Input& input, bool paused, double now) {
    for (const InputEvent& event : input.FrameEvents()) {
        if (event.type == InputEventType::KeyDown) {
            // Any key will do, not just Tab, and the ring a touch had put away may show again.
            _keyboardInUse = true;
        }
    }
    // What the keyboard can reach now: shown, pressable controls of the screen's canvases; while
    // paused, only the pause menu's.
    std::vector<Focusable> controls;
    const glm::mat4* toScreen = nullptr;
    auto visit = [&](SceneObject& object) {
        const UiRect* rect = object.GetComponent<UiRect>();
        if (rect == nullptr || (paused && !object.RunsWhilePaused())) {
            return;
        }
        // An object may carry both a button and a field; each is judged separately, and the object
        // is listed while either remains.
        Focusable control{&object, object.GetComponent<Button>(), object.GetComponent<InputField>(), {}};
        if (control.button != nullptr &&
            (!control.button->Enabled() || !control.button->interactable || !FullyShown(object))) {
            control.button = nullptr;
        }
        if (control.field != nullptr && !control.field->Enabled()) {
            control.field = nullptr;
        }
        if (control.button != nullptr || control.field != nullptr) {
            control.centre = ScreenCentre(object, *rect, *toScreen);
            controls.push_back(control);
        }
    };
    for (Canvas* canvas : SortedCanvases(scene)) {
        if (canvas->renderMode == CanvasMode::ScreenSpace && canvas->OnScreen()) {
            toScreen = &canvas->ElementsToScreen();
            WalkBackToFront(canvas->Object(), visit);
        }
    }
    // Reading order: rows from the top (within a few pixels counts as one row), then left to right.
    std::stable_sort(controls.begin(), controls.end(), [](const Focusable& a, const Focusable& b) {
        if (std::abs(a.centre.y - b.centre.y) > 4.0f) {
            return a.centre.y > b.centre.y;
        }
        return a.centre.x < b.centre.x;
    });
    // Finds a control by the address of its button or field; -1 for null and for one that cannot
    // be reached now.
    auto indexOf = [&controls](const void* target) -> int {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (target != nullptr && (controls[i].button == target || controls[i].field == target)) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    // Comes before the click below, so a button hidden, disabled or shut out by a pause since the
    // last call cannot be pressed by Return.
    if (indexOf(_keyButton.Get()) < 0) {
        _keyButton.Reset();
    }
    InputField* field = _focused.Get();
    const bool fieldReachable = field != nullptr && indexOf(field) >= 0;
    // With nothing chosen, the first focusFirst button in the sorted list is taken, so Return
    // works before any Tab. This holds after a touch too, though no ring shows until a key is
    // pressed.
    if (_keyButton.Get() == nullptr && !fieldReachable) {
        for (const Focusable& control : controls) {
            if (control.button != nullptr && control.button->focusFirst) {
                _keyButton = *control.button;
                break;
            }
        }
    }
    const bool forward = input.KeyPressed(Key::Tab) || input.KeyPressed(Key::Down);
    const bool backward = input.KeyPressed(Key::Up);
    // Keys for both directions in one frame cancel out.
    if (forward != backward && !controls.empty()) {
        const int count = static_cast<int>(controls.size());
        const int current = _keyButton.Get() != nullptr ? indexOf(_keyButton.Get())
                            : fieldReachable            ? indexOf(field)
                                                        : -1;
        // Going back one is written as going forward count - 1, so the remainder never meets a
        // negative number: from 0 among 5, Up gives (0 + 4) % 5 = 4. With nothing current, forward
        // starts at the first control and backward at the last.
        const int next =
            current < 0 ? (forward ? 0 : count - 1) : (current + (forward ? 1 : count - 1)) % count;
        const Focusable& target = controls[static_cast<std::size_t>(next)];
        if (target.field != nullptr) {
            Focus(*target.field);
        } else {
            // During a pause the game's field keeps its focus for afterwards.
            if (field != nullptr && !paused) {
                field->SetFocused(false, now);
                _focused.Reset();
            }
            _keyButton = *target.button;
        }
        // A Return or Space in the same frame must not click the button only just reached.
        return;
    }
    Button* button = _keyButton.Get();
    // While a field is edited, Return and Space belong to its text. A field waiting behind a pause
    // does not count, so the pause menu's button can still be pressed.
    const bool typing = _focused.Get() != nullptr && !paused;
    if (button != nullptr && !typing && (input.KeyPressed(Key::Return) || input.KeyPressed(Key::Space)) &&
        button->onClick) {
        // A copy: the handler may destroy the button, and its function with it.
        auto onClick = button->onClick;
        onClick();
    }
}

// Builds the ring in the object's own units, so it turns with the object, while its bands keep
// their thickness in screen pixels.
void UiSystem::DrawFocusRing(Scene&, const SceneObject& object, DrawList2D& list) {
    const UiRect* rect = object.GetComponent<UiRect>();
    const Canvas* canvas = CanvasOf(object);
    if (rect == nullptr || canvas == nullptr || !canvas->OnScreen() || !object.ActiveInHierarchy() ||
        (_engine.Time().paused && !object.RunsWhilePaused())) {
        return;
    }
    const QuadMaker maker{static_cast<float>(ScreenSize().y),
                          canvas->ElementsToScreen() * object.LocalToWorld()};
    // Element units per screen pixel: at a scale of 2 this is 0.5, and an offset of 7 pixels
    // becomes 3.5 units.
    const float pixel = maker.PixelScale() > 0.0f ? 1.0f / maker.PixelScale() : 1.0f;
    // Two tones, so the ring shows on light and dark buttons alike: dark outside, white inside.
    struct Band {
        float offset;
        float width;
        Colour colour;
    };
    // The offset runs from the element's edge to the band's outer side and the width runs back
    // inwards. Dark covers 7 to 3 pixels out and white 3 to 1, which leaves a gap of one pixel
    // round the element.
    constexpr Band bands[] = {{7.0f, 4.0f, {0.05f, 0.07f, 0.25f, 1.0f}},
                              {3.0f, 2.0f, {1.0f, 1.0f, 1.0f, 1.0f}}};
    for (const Band& band : bands) {
        const float o = band.offset * pixel;
        const float w = band.width * pixel;
        const glm::vec2 min = rect->RectMin() - glm::vec2(o);
        const glm::vec2 size = rect->RectSize() + glm::vec2(2.0f * o);
        // Bottom and top bars take the full width and the side bars fit between them, so no corner
        // is covered twice.
        const glm::vec4 bars[] = {{min.x, min.y, size.x, w},
                                  {min.x, min.y + size.y - w, size.x, w},
                                  {min.x, min.y + w, w, size.y - 2.0f * w},
                                  {min.x + size.x - w, min.y + w, w, size.y - 2.0f * w}};
        for (const glm::vec4& bar : bars) {
            Quad2D quad = maker.Make({bar.x, bar.y}, {bar.z, bar.w});
            quad.colour = band.colour;
            list.quads.push_back(std::move(quad));
        }
    }
}

// Lays out the whole scene on each call, as the member it forwards to does, so one result is
// better reused than asked for again.
std::vector<UiHit> RaycastUi(Scene& scene, glm::vec2 screenPoint) {
    return scene.GetEngine().Interface().Raycast(scene, screenPoint);
}

} // namespace engine
