#include "MatchWorld.h"
#include "engine/platform/SdlTextRasteriser.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The longest name the field takes, in the widest letters, measured with the game's own font:
// it stays inside the field at a size that still reads, and a short one keeps the full size.
TEST(NameScene, TheLongestNameStaysInsideTheField) {
    test_support::MatchWorld world;
    engine::Engine& e = world.Engine();
    e.Interface().SetText(std::make_unique<engine::SdlTextRasteriser>(e.GetLog()));
    RegisterGameScenes(e);
    ASSERT_TRUE(e.LoadSceneNow("Name"));
    engine::SceneObject* field = e.ActiveScene().FindOrNull("NameCanvas")->FindChild("NameField");
    ASSERT_NE(field, nullptr);
    auto* input = field->GetComponent<engine::InputField>();
    const engine::TextLabel* typed = field->FindChild("Text")->GetComponent<engine::TextLabel>();
    const float room = field->FindChild("Text")->GetComponent<engine::UiRect>()->sizeDelta.x;

    input->SetText("Ann");
    e.RunFrames(2, 1.0f / 60.0f);
    const float fullSize = typed->FontSize();

    input->SetText(std::string(static_cast<std::size_t>(input->characterLimit), 'W'));
    e.RunFrames(2, 1.0f / 60.0f);
    ASSERT_GT(typed->MeasuredWidth(), 0.0f) << "no font: nothing would be measured";
    EXPECT_LE(typed->MeasuredWidth(), room);
    EXPECT_GE(typed->FontSize(), 20.0f);

    input->SetText("Ann");
    e.RunFrames(2, 1.0f / 60.0f);
    EXPECT_EQ(typed->FontSize(), fullSize);
}

} // namespace
