#include "ScreenLevel.h"
#include "engine/core/EulerAngles.h"

namespace {

using CameraMoverTest = ScreenLevel;

// The level's opening announces the player (at x 0) before the frame's per-frame steps, so the
// first frame is the camera's first step of the glide.
TEST_F(CameraMoverTest, LevelWithTheChallengerArrivesOnTheNextStep) {
    Build({0.0f, 4.0f, -8.0f});
    Step();
    EXPECT_EQ(Count("camera_arrived"), 1u);
    EXPECT_EQ(Count("question_changed"), 1u);
    EXPECT_FALSE(mover->IsMoving());
}

TEST_F(CameraMoverTest, WithinATenthAfterTheFirstFrameArrivesAtOnce) {
    Build({0.05f, 4.0f, -8.0f});
    Step();
    EXPECT_EQ(Count("camera_arrived"), 1u);
    EXPECT_EQ(Count("question_changed"), 1u);
}

TEST_F(CameraMoverTest, AGlideEasesOutAlongXOnlyAndDrawsOneQuestion) {
    Build({3.0f, 4.0f, -8.0f});
    const glm::quat rotation = camera->Rotation();
    int frames = 0;
    float last = camera->Position().x;
    while (Count("camera_arrived") == 0 && frames < 200) {
        Step();
        ++frames;
        const float x = camera->Position().x;
        EXPECT_LT(x, last) << "moves towards the player every frame";
        last = x;
        EXPECT_FLOAT_EQ(camera->Position().y, 4.0f);
        EXPECT_FLOAT_EQ(camera->Position().z, -8.0f);
    }
    // ln(3 / 0.1) / 5 is about 0.68 s: at 1/8 s a frame, 0.625 per frame covered, 4 frames.
    EXPECT_EQ(frames, 4);
    EXPECT_GT(camera->Position().x, 0.0f) << "stops short, not snapped onto the target";
    EXPECT_LT(camera->Position().x, 0.1f);
    EXPECT_EQ(camera->Rotation(), rotation);
    Step(10);
    EXPECT_EQ(Count("camera_arrived"), 1u);
    EXPECT_EQ(Count("question_changed"), 1u);
}

TEST_F(CameraMoverTest, ALongFrameJumpsOntoTheTarget) {
    Build({3.0f, 4.0f, -8.0f});
    world.Engine().Frame(0.25f); // 0.25 s x 5 covers the whole distance
    EXPECT_FLOAT_EQ(camera->Position().x, 0.0f);
    EXPECT_EQ(Count("camera_arrived"), 1u);
}

TEST_F(CameraMoverTest, TheClosingAnnouncementGlidesBackButDrawsNothing) {
    Build({0.0f, 4.0f, -8.0f}, 1);
    Step();
    level.manager->EliminateChallenger(*level.challengers[1]);
    level.manager->NextChallenger(); // only the player is left: the level is decided
    ASSERT_TRUE(level.manager->GameFinish);
    Step(10);
    EXPECT_EQ(Count("camera_arrived"), 2u);
    EXPECT_EQ(Count("question_changed"), 1u);
}

} // namespace
