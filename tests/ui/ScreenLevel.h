/*
 * Supplies the fixture for tests that watch a running match through its camera, question panel and
 * turn banner. Build loads the level into the engine's active scene, creates the screen objects
 * there and hands the child widgets to the components by pointer. A test calls it before anything
 * that uses the level or those pointers, since they start out null. Step then advances frames, and
 * Trace, Count and Sounds read back what happened.
 */
#pragma once

#include "MatchWorld.h"
#include "contestants/Character.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"
#include "match/GameManager.h"
#include "ui/AnswerKeys.h"
#include "ui/CameraMover.h"
#include "ui/QuestionViewer.h"
#include "ui/TurnUI.h"

#include <gtest/gtest.h>

// A test level (player at x 0, opponents at 5 and 10) with the camera, the question panel and
// the turn banner added before its first frame.
class ScreenLevel : public ::testing::Test {
protected:
    // The three answer frames start with this tint, so a recoloured border can be told from an
    // untouched one.
    static constexpr engine::Colour Resting{0.2f, 0.3f, 0.4f, 1.0f};

    // Called by the test itself rather than by a SetUp, so preferences can be written first and
    // are in place when the level loads.
    void Build(glm::vec3 cameraAt = {0.0f, 4.0f, -8.0f}, int opponents = 2) {
        level = world.LoadLevel({.opponents = opponents});
        engine::Scene& scene = world.Engine().ActiveScene();
        // The variable needs its name although nothing uses it again: it lives until Build
        // returns, while an unnamed temporary would end on this line, before any object is made.
        engine::Scene::Assembly assembly(scene);
        camera = &scene.CreateObject("Camera");
        camera->SetPosition(cameraAt);
        camera->SetEulerAngles({30.0f, 0.0f, 0.0f});
        mover = &camera->AddComponent<CameraMover>();

        engine::SceneObject& panel = scene.CreateObject("Panel");
        panelAnimator = &panel.AddComponent<engine::Animator>();
        viewer = &panel.AddComponent<QuestionViewer>();
        auto picture = [&](const char* name) {
            return &scene.CreateObject(name, &panel).AddComponent<engine::PictureWidget>();
        };
        auto text = [&](const char* name) {
            return &scene.CreateObject(name, &panel).AddComponent<engine::TextLabel>();
        };
        viewer->_question1Image = picture("Q1");
        viewer->_question2Image = picture("Q2");
        viewer->_plusImage = picture("Plus");
        viewer->_answer1Image = picture("A1");
        viewer->_answer2Image = picture("A2");
        viewer->_answer3Image = picture("A3");
        // The index ties the parts of one answer together: frame[0] and rectangles[0] both go to
        // answer 1. The objects share their names, so tests tell them apart through these arrays.
        for (int k = 0; k < 3; ++k) {
            frame[k] = picture("Frame");
            frame[k]->SetTint(Resting);
            rectangles[k] = &scene.CreateObject("Rectangle", &panel);
        }
        viewer->_answer1BorderImage = frame[0];
        viewer->_answer2BorderImage = frame[1];
        viewer->_answer3BorderImage = frame[2];
        viewer->_questionText = text("QuestionText");
        viewer->_answer1Text = text("T1");
        viewer->_answer2Text = text("T2");
        viewer->_answer3Text = text("T3");
        viewer->_rectangle1Image = rectangles[0];
        viewer->_rectangle2Image = rectangles[1];
        viewer->_rectangle3Image = rectangles[2];
        keys = &panel.AddComponent<AnswerKeys>();

        engine::SceneObject& banner = scene.CreateObject("Banner");
        turn = &banner.AddComponent<TurnUI>();
        bannerText = &scene.CreateObject("Text", &banner).AddComponent<engine::TextLabel>();
        turn->_text = bannerText;
        turn->_text1Animator = scene.CreateObject("Text1", &banner).AddComponent<engine::Animator>();
        turn->_backgroundAnimator =
            scene.CreateObject("Background", &banner).AddComponent<engine::Animator>();
    }

    engine::Trace& Trace() { return world.Engine().GetTrace(); }
    std::size_t Count(const char* event) { return Trace().Events(event).size(); }
    // Takes the name without its folder, because the prefix is added here.
    int Sounds(const char* name) { return world.Audio().PlayCount(std::string("Sounds/") + name); }
    Character& Player() { return *level.challengers[0]; }
    void Step(int frames = 1) { world.Engine().RunFrames(frames, Dt); }

    // One eighth of a second is exact in binary floating point, so eight steps add up to exactly
    // one second.
    static constexpr float Dt = 0.125f;
    test_support::MatchWorld world;
    test_support::Level level;
    // These pointers own nothing; the scene creates the objects.
    engine::SceneObject* camera = nullptr;
    CameraMover* mover = nullptr;
    QuestionViewer* viewer = nullptr;
    AnswerKeys* keys = nullptr;
    engine::Animator* panelAnimator = nullptr;
    engine::PictureWidget* frame[3] = {};
    engine::SceneObject* rectangles[3] = {};
    TurnUI* turn = nullptr;
    engine::TextLabel* bannerText = nullptr;
};
