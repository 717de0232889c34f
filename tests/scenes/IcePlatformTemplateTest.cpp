/*
 * Sets up an ice platform from its template in a physics scene and checks what becomes of its
 * slab: cut into hidden shards at load, thrown apart when sprung, then sunk or removed. The
 * fixture registers the template, places one platform and runs a single frame, so its tests start
 * with the cutting done. They call ActivatePlatform, run frames of a fixed length and read the
 * shards as children of the broken ice. The sinking rule for a rising shard is checked apart, with
 * one sphere in an engine of its own.
 */
#include "scenes/IcePlatformTemplate.h"

#include "MeshCheck.h"
#include "arena/BrokenIceBuilder.h"
#include "arena/IcePlatform.h"
#include "arena/MeshSlice.h"
#include "arena/ShardSinker.h"
#include "engine/core/Engine.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

constexpr float Frame = 1.0f / 60.0f;

// One ice platform in a scene with physics, after the frame in which its slab was cut.
class IcePlatformTemplateTest : public ::testing::Test {
protected:
    // The seed is fixed so that what the engine draws from it repeats between runs; the height,
    // spread and count limits below are compared with a single simulated outcome.
    static engine::EngineConfig Quiet() {
        engine::EngineConfig config;
        config.echoLog = false;
        config.seed = 8;
        return config;
    }

    // The template must be registered before it is looked up, because the result of FindOrNull is
    // dereferenced at once. Physics is already installed here, since the member initialisers run
    // before this body.
    IcePlatformTemplateTest() {
        RegisterIcePlatformTemplate(engine);
        root = &engine.ActiveScene().Instantiate(*engine.GetTemplates().FindOrNull(IcePlatformTemplateName),
                                                 nullptr, {3.0f, 0.0f, -1.0f},
                                                 glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        engine.Frame(Frame);
        platform = root->GetComponent<IcePlatform>();
        broken = root->FindChild("BrokenIce");
    }

    // Goes through the raw broken pointer, so it must not be called once the broken ice has been
    // destroyed.
    std::vector<engine::SceneObject*> Shards() const { return broken->Children(); }

    engine::Engine engine{Quiet()};
    // Must stay declared after engine: members are initialised in order of declaration, and this
    // initialiser calls into the engine.
    engine::BulletWorld& world = engine.SetPhysics(std::make_unique<engine::BulletWorld>());
    engine::SceneObject* root = nullptr;
    engine::SceneObject* broken = nullptr;
    IcePlatform* platform = nullptr;
};

// Takes the mesh's volume in its own space and multiplies it by the three scale factors; position
// and rotation don't change a volume. A scale of (2, 1, 3) gives six times the mesh's own volume.
double WorldVolume(const engine::SceneObject& object) {
    const engine::Mesh& mesh = *object.GetComponent<engine::MeshFilter>()->SharedMesh();
    const glm::vec3 scale = object.LossyScale();
    return meshkit::SignedVolume(mesh.Vertices(), mesh.AllTriangles()) * scale.x * scale.y * scale.z;
}

// The slicer's pieces, every generation cut in the load frame, become dynamic shards of the
// hidden broken ice; only the intact slab is drawn meanwhile.
TEST_F(IcePlatformTemplateTest, LoadCutsTheSlabIntoDynamicShardsThatFillIt) {
    ASSERT_NE(platform, nullptr);
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(platform->_brokenIcePlatform.Get(), broken);
    EXPECT_TRUE(root->GetComponent<BrokenIceBuilder>()->Built());
    EXPECT_EQ(root->FindChild("IcePieces"), nullptr) << "the cutting folder is gone after the frame";
    EXPECT_FALSE(broken->ActiveSelf());
    EXPECT_EQ(root->GetComponentsInChildren<engine::MeshRenderer>().size(), 1u)
        << "only the intact slab is drawn";

    const std::vector<engine::SceneObject*> shards = Shards();
    EXPECT_GE(shards.size(), 20u) << "dozens of shards";
    EXPECT_LE(shards.size(), 64u);
    const auto& slabMaterials = root->GetComponent<engine::MeshRenderer>()->materials;
    double volume = 0.0;
    for (engine::SceneObject* shard : shards) {
        EXPECT_EQ(shard->GetComponent<MeshSlice>(), nullptr);
        const auto* body = shard->GetComponent<engine::RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_FALSE(body->IsKinematic()) << "an explosion moves only dynamic bodies";
        const engine::Mesh& mesh = *shard->GetComponent<engine::MeshFilter>()->SharedMesh();
        // The hull and the drawn mesh share one set of points, so a shard collides where it is
        // seen.
        EXPECT_EQ(shard->GetComponent<engine::ConvexMeshCollider>()->Points(), mesh.Vertices());
        EXPECT_EQ(shard->GetComponent<engine::MeshRenderer>()->materials, slabMaterials);
        EXPECT_NEAR(glm::length(mesh.GetBounds().center), 0.0f, 1e-4f)
            << "a shard turns about its own middle";
        // A signed volume means something only for a closed surface, so the sum below relies on
        // this check.
        EXPECT_TRUE(meshkit::CheckClosure(mesh.Vertices(), mesh.AllTriangles(), 1e-4f).Closed());
        volume += WorldVolume(*shard);
    }
    const double slab = WorldVolume(*root);
    // The tolerance is relative: a slab of volume 10 may be missed by 0.0001. A lost shard makes
    // the sum too small, overlapping ones make it too large.
    EXPECT_NEAR(volume, slab, 1e-5 * slab);
}

TEST_F(IcePlatformTemplateTest, SpringingThrowsTheShardsUpAndOutAndRemovesThemAtFiveSeconds) {
    const glm::vec3 centre = root->Position();
    // Mean horizontal distance of the shards from the platform's position. Height is left out, so
    // a shard going straight up adds nothing: an offset of (3, 7, 4) counts as 5. It divides by
    // the number of shards, so there must be at least one.
    const auto spread = [&] {
        double sum = 0.0;
        for (engine::SceneObject* shard : Shards()) {
            const glm::vec3 offset = shard->Position() - centre;
            sum += glm::length(glm::vec2(offset.x, offset.z));
        }
        return sum / static_cast<double>(Shards().size());
    };
    const double before = spread();
    platform->ActivatePlatform();
    engine.RunFrames(20, Frame);
    float highest = -1.0f;
    for (engine::SceneObject* shard : Shards()) {
        highest = std::max(highest, shard->Position().y);
    }
    EXPECT_GT(highest, 0.5f) << "no shard flew up";
    EXPECT_GT(spread(), before + 0.4) << "the shards did not fly apart";

    // A weak reference turns false when its object is destroyed, which the raw pointer cannot
    // show. With the 20 frames already run, the first check comes at 260 frames, about 4.3 s, and
    // the second at 305, about 5.1 s, one on each side of the five-second removal.
    const engine::WeakRef<engine::SceneObject> shards(broken);
    engine.RunFrames(4 * 60, Frame);
    EXPECT_TRUE(shards);
    engine.RunFrames(45, Frame);
    EXPECT_FALSE(shards);
}

// The highest point of a shard's mesh as it lies now.
float TopOf(const engine::SceneObject& shard) {
    // Each vertex is taken to world space because a shard may have turned in flight, so its
    // highest vertex can be any of them. A mesh without vertices would return this starting value.
    float top = -1e9f;
    for (const glm::vec3& v : shard.GetComponent<engine::MeshFilter>()->SharedMesh()->Vertices()) {
        top = std::max(top, (shard.LocalToWorld() * glm::vec4(v, 1.0f)).y);
    }
    return top;
}

// The water is opaque: a shard wholly under it is out of sight and leaves the scene, while those
// that land on the shore ice stay until the broken ice goes.
TEST_F(IcePlatformTemplateTest, ShardsThatSinkUnderTheWaterLeaveAndTheRestStay) {
    // A channel of water along x, shore ice on both sides with its top level with the slab's.
    for (const float z : {-1.0f - 11.6f, -1.0f + 11.6f}) {
        engine::SceneObject& shore = engine.ActiveScene().CreateObject("Shore");
        // Each box is 20 deep, so the two reach from z -22.6 to -2.6 and from 0.6 to 20.6. That
        // leaves a channel 3.2 wide centred on the platform's z of -1. Half the height of 6 above
        // -3 puts the top at 0.
        shore.SetPosition({3.0f, -3.0f, z});
        shore.AddComponent<engine::BoxCollider>().SetSize({40.0f, 6.0f, 20.0f});
    }
    engine::SceneObject& bottom = engine.ActiveScene().CreateObject("Bottom");
    bottom.SetPosition({3.0f, -4.5f, 0.0f});
    bottom.AddComponent<engine::BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});
    const std::size_t count = Shards().size();
    platform->ActivatePlatform();
    // Three seconds lets the shards come down, yet ends before the broken ice is removed, so the
    // shards can still be listed.
    engine.RunFrames(3 * 60, Frame);

    std::size_t sunk = 0;
    for (engine::SceneObject* shard : Shards()) {
        // A sunk shard is switched off but remains a child, so both kinds turn up here. An active
        // one needs only its middle above the water, while one taken out must have its highest
        // vertex below.
        if (shard->ActiveSelf()) {
            EXPECT_GT(shard->Position().y, IceWaterLevel)
                << shard->Name() << " lies in the water yet is simulated";
        } else {
            EXPECT_LT(TopOf(*shard), IceWaterLevel) << shard->Name() << " was taken out above the water";
            ++sunk;
        }
    }
    // The division is of whole numbers: with 20 shards the limit is 6, so at least 7 must sink.
    EXPECT_GT(sunk, count / 3) << "most shards fall into the water";
    EXPECT_LT(sunk, count) << "some land on the shore";
}

// The slab's lowest shards start under water; while thrown up they still count.
TEST(ShardSinkerTest, AShardUnderWaterStaysWhileItRisesAndLeavesOnItsWayDown) {
    engine::EngineConfig config;
    config.echoLog = false;
    engine::Engine engine(config);
    engine.SetPhysics(std::make_unique<engine::BulletWorld>());
    engine::SceneObject& broken = engine.ActiveScene().CreateObject("Broken");
    broken.AddComponent<ShardSinker>()._waterLevel = 0.0f;
    engine::SceneObject& shard = engine.ActiveScene().CreateObject("Shard", &broken);
    shard.SetPosition({0.0f, -0.5f, 0.0f});
    shard.AddComponent<engine::SphereCollider>().SetRadius(0.1f);
    // With gravity near 9.8, a speed of 1 is used up after about 0.1 s and lifts the shard only
    // some 0.05, so it stays under water throughout. Five frames, 0.083 s, end while it still
    // rises; a further 20 end well into its fall.
    shard.AddComponent<engine::RigidBody>().SetVelocity({0.0f, 1.0f, 0.0f});
    engine.RunFrames(5, Frame);
    EXPECT_TRUE(shard.ActiveSelf()) << "rising";
    engine.RunFrames(20, Frame);
    EXPECT_FALSE(shard.ActiveSelf()) << "back down under the water";
}

} // namespace
