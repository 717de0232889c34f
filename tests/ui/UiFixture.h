#pragma once

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HeadlessText.h"
#include "engine/ui/ImageElement.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

// An engine whose interface draws into a draw list every frame (the headless renderer wants every
// frame), with text measured by the headless backend, a canvas "Canvas" and helpers to add elements.
class UiFixture : public ::testing::Test {
protected:
    UiFixture() : engine(Config()), input(engine.GetInput()), ui(engine.Interface()) {
        ui.SetText(std::make_unique<engine::HeadlessText>());
        engine.SetRenderer(std::make_unique<engine::RecordingRenderer>());
        canvasObject = &Scene().CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
    }
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.echoLog = false;
        return config;
    }
    engine::Scene& Scene() { return engine.ActiveScene(); }
    // What the last frame drew of the interface, back to front.
    const std::vector<engine::Quad2D>& Drawn() { return engine.DrawList().quads; }

    // An element with fixed anchors; a plain picture unless picture is false.
    engine::SceneObject& Add(std::string name, engine::SceneObject* parent, glm::vec2 anchor, glm::vec2 pivot,
                             glm::vec2 position, glm::vec2 size, bool picture = true) {
        engine::SceneObject& object = Scene().CreateObject(std::move(name), parent ? parent : canvasObject);
        auto& rect = object.AddComponent<engine::UiRect>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.pivot = pivot;
        rect.sizeDelta = size;
        rect.SetAnchoredPosition(position);
        if (picture) {
            object.AddComponent<engine::PictureWidget>();
        }
        return object;
    }
    // As a window reports it: its new size, and the event.
    void Resize(int width, int height) {
        engine.Events().SetWindow(width, height, 1.0f);
        input.Push(engine::InputEvent::Resize(width, height));
        engine.Frame(1.0f / 60.0f);
    }
    std::vector<std::string> HitNames(glm::vec2 point) {
        std::vector<std::string> names;
        for (const engine::UiHit& hit : engine::RaycastUi(Scene(), point)) {
            names.push_back(hit.name);
        }
        return names;
    }

    engine::Engine engine;
    engine::Input& input;
    engine::UiSystem& ui;
    engine::SceneObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};
