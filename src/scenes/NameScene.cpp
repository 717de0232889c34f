#include "scenes/NameScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/PreferenceStore.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"
#include "match/LevelManager.h"
#include "scenes/GameFlags.h"
#include "scenes/LevelScreens.h"
#include "scenes/PauseMenuTemplate.h"
#include "scenes/TemplateKit.h"
#include "scenes/TextFit.h"
#include "ui/FlagScroll.h"
#include "ui/LocalisedText.h"
#include "ui/Logger.h"
#include "ui/SetName.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using engine::Colour;

// Enter confirms as the button does, typing or not.
class ConfirmKey : public engine::Component {
public:
    engine::WeakRef<SetName> _setName;

protected:
    void OnFrame() override {
        if (GetEngine().GetInput().KeyPressed(engine::Key::Return)) {
            _setName->OnButtonClick();
        }
    }
};

// The name is the screen's first question: typing goes straight into its field.
class FocusOnArrival : public engine::Component {
public:
    engine::WeakRef<engine::InputField> _input;

protected:
    void OnFirstFrame() override {
        if (engine::InputField* input = _input.Get()) {
            GetEngine().Interface().Focus(*input);
        }
    }
};

// While the typed name is too short to be taken, the rule shows under the field and the button
// looks not yet ready; a refused confirm makes the rule flash, as the reason nothing happened.
class NameRuleHint : public engine::Component {
public:
    static constexpr float FlashSeconds = 1.2f;
    // Dark red: 5:1 against the sky behind the rule.
    static constexpr engine::Colour WarningInk{0.62f, 0.05f, 0.05f, 1.0f};
    static constexpr engine::Colour DisabledTint{0.66f, 0.67f, 0.70f, 1.0f};

    engine::WeakRef<engine::InputField> _input;
    engine::WeakRef<engine::SceneObject> _rule;
    engine::WeakRef<engine::TextLabel> _ruleText;
    engine::WeakRef<engine::PictureWidget> _button;
    engine::WeakRef<engine::TextLabel> _caption;
    engine::WeakRef<SetName> _setName;
    engine::Colour _readyTint;
    engine::Colour _ruleInk;

protected:
    void OnCreate() override { Refresh(); }
    void OnFrame() override {
        if (const SetName* setName = _setName.Get(); setName != nullptr && setName->Refusals() != _refusals) {
            _refusals = setName->Refusals();
            _flashLeft = FlashSeconds;
            _cutLeft = 0.0f;
        }
        if (const engine::InputField* input = _input.Get();
            input != nullptr && input->Truncations() != _cuts) {
            // A paste longer than the field: say so rather than cut it without a word.
            _cuts = input->Truncations();
            _cutLeft = CutNoticeSeconds;
            _flashLeft = FlashSeconds;
        }
        _flashLeft = std::max(0.0f, _flashLeft - DeltaTime());
        _cutLeft = std::max(0.0f, _cutLeft - DeltaTime());
        Refresh();
    }

private:
    static constexpr float CutNoticeSeconds = 2.5f;
    int _refusals = 0;
    int _cuts = 0;
    float _flashLeft = 0.0f;
    float _cutLeft = 0.0f;
    std::optional<TextKey> _shownLine;

    void Refresh() {
        const engine::InputField* input = _input.Get();
        const bool tooShort = input == nullptr || !SetName::Acceptable(input->Text());
        const bool cutNotice = _cutLeft > 0.0f;
        const bool shown = tooShort || cutNotice;
        if (engine::SceneObject* rule = _rule.Get(); rule != nullptr && rule->ActiveSelf() != shown) {
            rule->SetActive(shown);
        }
        if (engine::TextLabel* text = _ruleText.Get()) {
            const TextKey line = cutNotice ? TextKey::NameCut : TextKey::NameRule;
            if (line != _shownLine) {
                _shownLine = line;
                LocalisedText::Show(*text, line);
            }
            text->SetTextColour(_flashLeft > 0.0f ? WarningInk : _ruleInk);
            // A short swell as it flashes, so the eye goes to it.
            const float t = _flashLeft / FlashSeconds;
            const float swell = 1.0f + 0.12f * t * t;
            text->Object().SetLocalScale({swell, swell, 1.0f});
        }
        if (engine::PictureWidget* button = _button.Get()) {
            // Grey with dark letters while it cannot be pressed: plainly off, and still legible.
            button->SetTint(tooShort ? DisabledTint : _readyTint);
        }
        if (engine::TextLabel* caption = _caption.Get()) {
            caption->SetTextColour(tooShort ? _ruleInk : engine::Colour{1.0f, 1.0f, 1.0f, 1.0f});
        }
    }
};

constexpr float FlagSize = 150.0f;
// The selection slot's height above the screen's centre, in reference units.
constexpr float SlotY = 150.0f;

const Colour Ink{0.13f, 0.14f, 0.22f, 1.0f};
const Colour White{1.0f, 1.0f, 1.0f, 1.0f};
// Burnt orange: the title's hue, dark enough to read on the sky (5:1).
const Colour TitleOrange{0.55f, 0.18f, 0.0f, 1.0f};

// An element at a fixed offset from an anchor point of its parent; it takes no pointer hits
// unless hits is true, so only what the player may touch does.
engine::SceneObject& Element(engine::Scene& scene, engine::SceneObject& parent, std::string name,
                             glm::vec2 anchor, glm::vec2 position, glm::vec2 size, bool hits = false) {
    engine::SceneObject& object =
        kit::Element(scene, parent, std::move(name), anchor, {0.5f, 0.5f}, position, size);
    object.GetComponent<engine::UiRect>()->raycastTarget = hits;
    return object;
}

using kit::Label;

void Tint(engine::SceneObject& object, Colour colour) {
    object.AddComponent<engine::PictureWidget>().SetTint(colour);
}

} // namespace

void BuildNameScene(engine::Scene& scene, bool showLog) {
    auto& levelManager = scene.CreateObject("LevelManager").AddComponent<LevelManager>();

    engine::SceneObject& root = scene.CreateObject("NameCanvas");
    root.AddComponent<engine::Canvas>();
    const glm::vec2 centre{0.5f, 0.5f};

    engine::SceneObject& background = scene.CreateObject("Background", &root);
    auto& backgroundRect = background.AddComponent<engine::UiRect>();
    backgroundRect.anchorMin = {0.0f, 0.0f};
    backgroundRect.anchorMax = {1.0f, 1.0f};
    backgroundRect.sizeDelta = {0.0f, 0.0f};
    backgroundRect.raycastTarget = false;
    Tint(background, {0.55f, 0.82f, 1.0f, 1.0f});
    // A band of grass along the bottom, as wide as whatever window it is shown in.
    engine::SceneObject& ground =
        Element(scene, root, "Ground", {0.5f, 0.0f}, {0.0f, 120.0f}, {0.0f, 240.0f});
    auto& groundRect = *ground.GetComponent<engine::UiRect>();
    groundRect.anchorMin = {0.0f, 0.0f};
    groundRect.anchorMax = {1.0f, 0.0f};
    Tint(ground, {0.62f, 0.88f, 0.52f, 1.0f});

    Label(Element(scene, root, "Title", {0.5f, 1.0f}, {0.0f, -110.0f}, {500.0f, 90.0f}), "Brainfall", 72.0f,
          TitleOrange);
    LocalisedText::Show(
        Label(Element(scene, root, "Subtitle", {0.5f, 1.0f}, {0.0f, -180.0f}, {500.0f, 50.0f}), "", 32.0f,
              Ink),
        TextKey::NameQuestion);

    // The slot: a white card behind the chosen flag, with a pointer above it. The strip slides
    // beneath the marker; the flag at the marker's point is the one chosen.
    Tint(Element(scene, root, "Slot", centre, {0.0f, SlotY}, {168.0f, 124.0f}), White);
    Label(Element(scene, root, "Pointer", centre, {0.0f, SlotY + 86.0f}, {60.0f, 40.0f}), "\u25bc", 34.0f,
          TitleOrange);
    engine::SceneObject& strip = Element(scene, root, "FlagStrip", centre, {0.0f, SlotY}, {0.0f, 0.0f});
    const std::vector<FlagInfo> flags = GameFlags();
    for (std::size_t i = 0; i < flags.size(); ++i) {
        engine::SceneObject& flag =
            Element(scene, strip, std::string(FlagTypeName(flags[i].flagType)), centre,
                    {FlagSize * static_cast<float>(i), 0.0f}, {138.0f, 92.0f}, true);
        flag.AddComponent<engine::PictureWidget>().SetPicture(flags[i].flagImage);
    }
    engine::SceneObject& marker = Element(scene, root, "FlagMarker", centre, {0.0f, SlotY}, {4.0f, 4.0f});
    LocalisedText::Show(
        Label(Element(scene, root, "SwipeHint", centre, {0.0f, SlotY - 95.0f}, {500.0f, 40.0f}), "", 24.0f,
              Ink),
        TextKey::NameSwipeHint);
    // Touches at or below this line (the name field and the button) never swipe the strip.
    engine::SceneObject& limit =
        Element(scene, root, "SwipeLimit", centre, {0.0f, SlotY - 170.0f}, {0.0f, 0.0f});

    auto& scroll = scene.CreateObject("FlagScroll", &root).AddComponent<FlagScroll>();
    scroll._panel = strip;
    scroll._flagSize = FlagSize;
    scroll._limitTransform = limit;

    LocalisedText::Show(
        Label(Element(scene, root, "NameCaption", centre, {0.0f, -75.0f}, {440.0f, 40.0f}), "", 28.0f, Ink),
        TextKey::NameCaption);
    engine::SceneObject& field =
        Element(scene, root, "NameField", centre, {0.0f, -135.0f}, {440.0f, 80.0f}, true);
    Tint(field, White);
    auto& input = field.AddComponent<engine::InputField>();
    input.characterLimit = 16;
    // Enter is the form's: a refused name keeps the field focused for the next letters.
    input.endEditOnReturn = false;
    auto& typed = Label(Element(scene, field, "Text", centre, {}, {400.0f, 60.0f}), "", 34.0f, Ink);
    auto& hint = Label(Element(scene, field, "Placeholder", centre, {}, {400.0f, 60.0f}), "", 30.0f,
                       {0.40f, 0.41f, 0.46f, 1.0f});
    LocalisedText::Show(hint, TextKey::NamePlaceholder);
    input.textLabel = &typed;
    input.placeholder = &hint;
    // Sixteen wide letters would run past the field's edges: the typed name shrinks to fit.
    TextFit::AddTo(typed, 400.0f, 20.0f, 34.0f);
    // Opened again from the pause menu, the screen shows the name and flag stored: the player
    // changes what they want and confirms the rest as it was. On a first launch both are absent.
    const engine::PreferenceStore& saved = scene.GetEngine().Preferences();
    input.SetText(saved.GetString("PlayerName"));
    const std::string savedFlag = saved.GetString("PlayerFlag");
    for (std::size_t i = 0; i < flags.size(); ++i) {
        if (FlagTypeName(flags[i].flagType) == savedFlag) {
            scroll.RestAt(static_cast<std::int32_t>(i));
        }
    }
    // In the gap between the field and the button.
    engine::SceneObject& rule = Element(scene, root, "NameRule", centre, {0.0f, -198.0f}, {440.0f, 36.0f});
    auto& ruleText = Label(rule, "", 22.0f, Ink);

    auto& setName = scene.CreateObject("SetName", &root).AddComponent<SetName>();
    setName._levelManager = levelManager;
    setName._rayTarget = marker;
    setName._input = input;
    if (showLog) {
        engine::SceneObject& logObject =
            Element(scene, root, "Log", {0.5f, 0.0f}, {0.0f, 50.0f}, {500.0f, 60.0f});
        auto& logLabel = Label(logObject, "", 20.0f, {0.2f, 0.3f, 0.2f, 1.0f});
        auto& logger = logObject.AddComponent<Logger>();
        logger._logLabel = logLabel;
        setName._logger = logger;
    }

    engine::SceneObject& button =
        Element(scene, root, "ConfirmButton", centre, {0.0f, -270.0f}, {320.0f, 100.0f}, true);
    auto& buttonTint = button.AddComponent<engine::PictureWidget>();
    auto& caption = Label(Element(scene, button, "Caption", centre, {}, {300.0f, 80.0f}), "", 44.0f, White);
    LocalisedText::Show(caption, TextKey::NamePlay);
    engine::WeakRef<SetName> setNameRef(setName);
    button.AddComponent<engine::Button>().onClick = [setNameRef]() {
        if (SetName* handler = setNameRef.Get()) {
            handler->OnButtonClick();
        }
    };
    scene.CreateObject("ConfirmKey", &root).AddComponent<ConfirmKey>()._setName = setName;
    scene.CreateObject("FocusOnArrival", &root).AddComponent<FocusOnArrival>()._input = input;
    auto& ruleHint = scene.CreateObject("NameRuleHint", &root).AddComponent<NameRuleHint>();
    ruleHint._input = input;
    ruleHint._rule = rule;
    ruleHint._ruleText = ruleText;
    ruleHint._ruleInk = Ink;
    ruleHint._setName = setName;
    ruleHint._button = buttonTint;
    ruleHint._readyTint = kit::DeepOrange;
    ruleHint._caption = caption;
    // Escape asks before leaving, as everywhere in the game.
    BuildPauseMenu(scene, PauseButton::Hidden, NameChange::Hidden);
    BuildNoticeBanner(scene);
}
