/*
 * Checks which elements a raycast at a window point reports, and in what order. The tests start
 * from three overlapping pictures, switch off, add or turn elements, and compare the names from
 * HitNames. No frame runs in between, so each change must show in the very next raycast.
 */
#include "UiFixture.h"
#include "engine/ui/TextLabel.h"

using Names = std::vector<std::string>;

// Overlapping elements at the centre of a 540 x 960 window (point 270, 480).
class UiRaycast : public UiFixture {
protected:
    // Around the centre, Back spans x 70 to 470, Child 220 to 320 and Front 240 to 340. Front is
    // created after Back, which puts it over Back and over Back's child.
    UiRaycast() {
        back = &Add("Back", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 400});
        child = &Add("Child", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {100, 100});
        front = &Add("Front", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 0}, {100, 100});
    }
    engine::SceneObject* back = nullptr;
    engine::SceneObject* child = nullptr;
    engine::SceneObject* front = nullptr;
};

TEST_F(UiRaycast, FrontMostFirstChildrenOverParentsLaterSiblingsOverEarlier) {
    EXPECT_EQ(HitNames({270, 480}), (Names{"Front", "Child", "Back"}));
    // Outside Front's rect (it spans x 220..320 around its pivot at 290).
    EXPECT_EQ(HitNames({225, 480}), (Names{"Child", "Back"}));
    EXPECT_EQ(HitNames({100, 480}), (Names{"Back"}));
    EXPECT_EQ(HitNames({10, 10}), Names{});
}

TEST_F(UiRaycast, SwitchedOffElementsAndNonTargetsTakeNoHits) {
    front->SetActive(false);
    EXPECT_EQ(HitNames({270, 480}), (Names{"Child", "Back"}));
    back->SetActive(false);
    EXPECT_EQ(HitNames({270, 480}), Names{}) << "a switched-off parent hides its children";
    back->SetActive(true);
    front->SetActive(true);
    // Two separate ways to take no hits: Child still draws but is no target, while Back stays
    // active with its only picture disabled.
    child->GetComponent<engine::UiRect>()->raycastTarget = false;
    back->GetComponent<engine::PictureWidget>()->SetEnabled(false);
    EXPECT_EQ(HitNames({270, 480}), (Names{"Front"}));
}

TEST_F(UiRaycast, OnlyElementsThatDrawSomethingTakeHits) {
    // Group covers the point and is later than Back and Front, yet it has only a rect, so it is
    // missing from the result.
    Add("Group", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {500, 500}, false);
    engine::SceneObject& text = Add("Text", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {50, 50}, false);
    text.AddComponent<engine::TextLabel>().SetText("x");
    EXPECT_EQ(HitNames({270, 480}), (Names{"Text", "Front", "Child", "Back"}));
}

TEST_F(UiRaycast, HigherCanvasComesFirstAndRotationIsRespected) {
    engine::SceneObject& overlay = Scene().CreateObject("Overlay");
    overlay.AddComponent<engine::Canvas>().sortOrder = 5;
    engine::SceneObject& bar = Add("Bar", &overlay, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 20});
    canvas->sortOrder = 1; // created first, but the overlay still sorts after it
    EXPECT_EQ(HitNames({270, 480}), (Names{"Bar", "Front", "Child", "Back"}));
    // Bar spans x 120 to 420 and Back reaches 470, but Child and Front end at 320 and 340.
    EXPECT_EQ(HitNames({400, 480}), (Names{"Bar", "Back"}));
    // The quarter turn swaps the extents: Bar now spans x 260 to 280 and y 330 to 630, so it
    // covers 270, 600, which lies beyond Child and Front.
    bar.SetLocalEulerAngles({0, 0, 90});
    EXPECT_EQ(HitNames({400, 480}), (Names{"Back"})) << "turned upright, the bar no longer reaches x 400";
    EXPECT_EQ(HitNames({270, 600}), (Names{"Bar", "Back"}));
}
