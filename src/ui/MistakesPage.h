#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "match/MistakeNotebook.h"
#include "match/QuestionObject.h"

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {
class Button;
class PictureWidget;
class SceneObject;
class TextLabel;
} // namespace engine

// The notebook of mistakes, opened from the pause menu: a page of the player's wrong answers at a
// time, newest first, each with its question, the answer given and the right one (pictures for a
// picture question), marked once answered right later. Left and Right, the arrows on screen or a
// swipe turn the pages, Home and End go to the first and the last; Back (or Escape, through the
// menu) closes it. It only reads the notebook: nothing of the match changes.
class MistakesPage : public engine::Component {
public:
    // The widgets of one entry on the page, set in the scene.
    struct Slot {
        engine::WeakRef<engine::SceneObject> root;
        // A maths question's text, or a picture question's two pictures with the plus between.
        engine::WeakRef<engine::TextLabel> question;
        engine::WeakRef<engine::PictureWidget> question1;
        engine::WeakRef<engine::TextLabel> plus;
        engine::WeakRef<engine::PictureWidget> question2;
        // The answer given and the right one, as text or as picture.
        engine::WeakRef<engine::TextLabel> given;
        engine::WeakRef<engine::TextLabel> right;
        engine::WeakRef<engine::PictureWidget> givenPicture;
        engine::WeakRef<engine::PictureWidget> rightPicture;
        engine::WeakRef<engine::SceneObject> rightLaterMark;
    };

    // Set in the scene. The page is inactive while the notebook is closed.
    engine::WeakRef<engine::SceneObject> _page;
    std::vector<Slot> _slots;
    engine::WeakRef<engine::TextLabel> _pageNumber;
    engine::WeakRef<engine::SceneObject> _empty;
    engine::WeakRef<engine::Button> _previousButton;
    engine::WeakRef<engine::Button> _nextButton;
    engine::WeakRef<engine::Button> _backButton;
    // A touch that travels this far sideways (screen pixels), more than it does up or down, turns a page.
    float _swipePixels = 60.0f;
    // Called as it closes (the menu shows its card again).
    std::function<void()> onClosed;

    bool IsOpen() const;
    // Reads the notebook and shows its first page; nothing if open already.
    void Open();
    void Close();
    // Shows the page (kept within the first and the last), with the trace record notebook_page.
    void ShowPage(int page);
    int Page() const { return _pageShown; }
    int Pages() const;
    // The entries whose questions could be loaded, newest first.
    std::size_t Entries() const { return _entries.size(); }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Fill(Slot& slot, const Mistake& mistake, const QuestionObject& question);
    void ReadSwipe();

    std::vector<Mistake> _entries;
    std::vector<QuestionPtr> _questions;
    int _pageShown = 0;
    glm::vec2 _pressAt{0.0f};
    bool _touching = false;
};
