/*
 * Shows the stored mistakes a page at a time in a fixed set of slots. Open reads the notebook and
 * loads each question into two lists that run side by side, and ShowPage then fills the slots from
 * the part of the lists that belongs to the page. Buttons, keys and swipes all turn pages through
 * ShowPage, which keeps the number in range, so callers may ask for one page too far. The lists
 * are a snapshot: a mistake noted while the page is open appears at the next Open.
 */
#include "ui/MistakesPage.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/PictureWidget.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

template <class Widget> void Show(const engine::WeakRef<Widget>& widget, bool on) {
    if (Widget* w = widget.Get()) {
        w->SetEnabled(on);
    }
}

void SetText(const engine::WeakRef<engine::TextLabel>& label, const std::string& text) {
    if (engine::TextLabel* l = label.Get()) {
        l->SetText(text);
    }
}

void SetPicture(const engine::WeakRef<engine::PictureWidget>& widget, const engine::Picture& picture) {
    if (engine::PictureWidget* w = widget.Get()) {
        w->SetPicture(picture);
    }
}

// Leaves an object alone when it is already in the wanted state, so refilling a page does not
// switch its slots needlessly.
void Activate(const engine::WeakRef<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get(); o != nullptr && o->ActiveSelf() != active) {
        o->SetActive(active);
    }
}

} // namespace

void MistakesPage::OnCreate() {
    const auto wire = [this](const engine::WeakRef<engine::Button>& button, auto action) {
        if (engine::Button* b = button.Get()) {
            // The button may outlive this component by a frame of destruction: looked up each time.
            b->onClick = [self = engine::WeakRef<MistakesPage>(*this), action]() {
                if (MistakesPage* live = self.Get()) {
                    action(*live);
                }
            };
        }
    };
    wire(_previousButton, [](MistakesPage& page) { page.ShowPage(page.Page() - 1); });
    wire(_nextButton, [](MistakesPage& page) { page.ShowPage(page.Page() + 1); });
    wire(_backButton, [](MistakesPage& page) { page.Close(); });
    // The page starts closed whatever state the scene gave it, and onClosed is not called for
    // this.
    Activate(_page, false);
}

bool MistakesPage::IsOpen() const {
    const engine::SceneObject* page = _page.Get();
    return page != nullptr && page->ActiveSelf();
}

int MistakesPage::Pages() const {
    // At least 1, so a scene without slots does not divide by zero.
    const std::size_t perPage = std::max<std::size_t>(1, _slots.size());
    // Rounds up: 7 entries in 3 slots give (7 + 2) / 3 = 3 pages. An empty notebook still has one
    // page, which carries the notice that there are no mistakes.
    return std::max(1, static_cast<int>((_entries.size() + perPage - 1) / perPage));
}

void MistakesPage::Open() {
    if (IsOpen()) {
        return;
    }
    // Both lists are emptied and filled together, because ShowPage uses the same index for a
    // mistake and its question.
    _entries.clear();
    _questions.clear();
    engine::Engine& engine = GetEngine();
    for (const Mistake& mistake : MistakeNotebook::Read(engine.Preferences())) {
        auto loaded = LoadQuestion(engine.GetResources(), "Questions/" + std::to_string(mistake.question));
        // A question the game no longer has (a hand-edited number, older content) is left out.
        if (!loaded || loaded.Value() == nullptr) {
            engine.GetLog().Warning("Mistakes: question " + std::to_string(mistake.question) +
                                    " could not be loaded; it is left out of the notebook");
            continue;
        }
        _entries.push_back(mistake);
        _questions.push_back(loaded.Value());
    }
    // ReadSwipe does not run while the page is closed, so a touch cut short by the last closing
    // could otherwise still count as under way.
    _touching = false;
    Activate(_page, true);
    ShowPage(0);
}

void MistakesPage::Close() {
    if (!IsOpen()) {
        return;
    }
    // The page is inactive before onClosed runs, so IsOpen already answers false to whoever is
    // called.
    Activate(_page, false);
    if (onClosed) {
        onClosed();
    }
}

void MistakesPage::ShowPage(int page) {
    // Past either end the nearest page is shown again.
    _pageShown = std::clamp(page, 0, Pages() - 1);
    // With 3 slots, page 1 starts at entry 3; if there are 5 entries its third slot would need
    // entry 5 and is hidden instead.
    const std::size_t first = static_cast<std::size_t>(_pageShown) * _slots.size();
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const std::size_t entry = first + i;
        const bool shown = entry < _entries.size();
        Activate(_slots[i].root, shown);
        if (shown) {
            Fill(_slots[i], _entries[entry], *_questions[entry]);
        }
    }
    Activate(_empty, _entries.empty());
    SetText(_pageNumber, std::to_string(_pageShown + 1) + " / " + std::to_string(Pages()));
    // The arrows show only where there is a page to turn to.
    if (engine::Button* previous = _previousButton.Get()) {
        previous->Object().SetActive(_pageShown > 0);
    }
    if (engine::Button* next = _nextButton.Get()) {
        next->Object().SetActive(_pageShown + 1 < Pages());
    }
    GetEngine().GetTrace().Write(
        "notebook_page",
        {{"page", _pageShown + 1}, {"pages", Pages()}, {"entries", static_cast<int>(_entries.size())}});
}

// Slots are reused from page to page, so the widgets of both kinds are switched each time, or a
// maths text could stay over a picture. A question of neither kind leaves them all hidden.
void MistakesPage::Fill(Slot& slot, const Mistake& mistake, const QuestionObject& question) {
    const auto* math = dynamic_cast<const MathQuestion*>(&question);
    const auto* picture = dynamic_cast<const ImageQuestion*>(&question);
    // A number outside the three answers is pulled to the nearest one: 0 becomes 1 and 5 becomes
    // 3.
    const int right = std::clamp(question.RightAnswerNo, 1, 3);
    Show(slot.question, math != nullptr);
    Show(slot.given, math != nullptr);
    Show(slot.right, math != nullptr);
    for (const auto* widget : {&slot.question1, &slot.question2, &slot.givenPicture, &slot.rightPicture}) {
        Show(*widget, picture != nullptr);
    }
    Show(slot.plus, picture != nullptr);
    if (math != nullptr) {
        SetText(slot.question, math->QuestionStr);
        SetText(slot.given, math->AnswerStr(mistake.answered));
        SetText(slot.right, math->AnswerStr(right));
    } else if (picture != nullptr) {
        SetPicture(slot.question1, picture->Question1Image);
        SetPicture(slot.question2, picture->Question2Image);
        SetPicture(slot.givenPicture, picture->AnswerImage(mistake.answered));
        SetPicture(slot.rightPicture, picture->AnswerImage(right));
    }
    Activate(slot.rightLaterMark, mistake.rightLater);
}

void MistakesPage::OnFrame() {
    if (!IsOpen()) {
        return;
    }
    const engine::Input& input = GetEngine().GetInput();
    // One key is taken per frame, in this order.
    if (input.KeyPressed(engine::Key::Right)) {
        ShowPage(_pageShown + 1);
    } else if (input.KeyPressed(engine::Key::Left)) {
        ShowPage(_pageShown - 1);
    } else if (input.KeyPressed(engine::Key::Home)) {
        ShowPage(0);
    } else if (input.KeyPressed(engine::Key::End)) {
        ShowPage(Pages() - 1);
    }
    ReadSwipe();
}

void MistakesPage::ReadSwipe() {
    const engine::Input& input = GetEngine().GetInput();
    // Also drops a touch that vanished without an Ended or Canceled phase.
    if (input.TouchCount() == 0) {
        _touching = false;
        return;
    }
    const engine::Touch& touch = input.GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
        _pressAt = touch.position;
        _touching = true;
        return;
    }
    // Only a touch whose beginning was seen here can turn a page; one already down when the page
    // opened is ignored until it is lifted. Movement in between is not acted on, as the distance
    // is measured at release.
    if (!_touching || touch.phase != engine::TouchPhase::Ended) {
        _touching = _touching && touch.phase != engine::TouchPhase::Canceled;
        return;
    }
    _touching = false;
    const glm::vec2 travel = touch.position - _pressAt;
    // With the default of 60, a release 80 pixels left and 20 down turns to the next page; 80 left
    // and 90 down does nothing, being more vertical than sideways.
    if (std::abs(travel.x) >= _swipePixels && std::abs(travel.x) > std::abs(travel.y)) {
        // A finger moving left brings the next page in from the right.
        ShowPage(_pageShown + (travel.x < 0.0f ? 1 : -1));
    }
}
