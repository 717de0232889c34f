#include "TestEngine.h"
#include "engine/core/EulerAngles.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Writes every step it takes into a shared journal, tagged with its name.
class Probe : public engine::Component {
public:
    Probe(Journal& journal, std::string tag) : _journal(journal), _tag(std::move(tag)) {}
    // Tag of another Probe found on the same object during creation. It stays empty when there is
    // none, and the last one found wins when there are several.
    std::string seenSibling;

protected:
    void OnCreate() override {
        _journal.push_back(_tag + ":create");
        // The lookup is made here and not later, because the point is which siblings already exist
        // when the creation step runs.
        for (Probe* other : Object().GetComponents<Probe>()) {
            if (other != this) {
                seenSibling = other->_tag;
            }
        }
    }
    void OnFirstFrame() override { _journal.push_back(_tag + ":first"); }
    void OnFrame() override { _journal.push_back(_tag + ":frame"); }
    void OnDestroyed() override { _journal.push_back(_tag + ":destroyed"); }

private:
    Journal& _journal;
    std::string _tag;
};

// Gives lookups something to find without writing to a journal.
class Marker : public engine::Component {};

} // namespace

TEST(Lifecycle, StepsRunOnceEachInOrder) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    engine::SceneObject& object = engine->ActiveScene().CreateObject("o");
    object.AddComponent<Probe>(journal, "a");
    // On an active object the creation step runs inside AddComponent, before any frame.
    EXPECT_EQ(journal, (Journal{"a:create"}));

    engine->RunFrames(2, 0.1f);
    EXPECT_EQ(journal, (Journal{"a:create", "a:first", "a:frame", "a:frame"}));

    engine->ActiveScene().Destroy(object);
    // Destroy only schedules the end: the object is still usable until the next frame finishes.
    EXPECT_TRUE(object.IsAlive());
    engine->Frame(0.1f);
    EXPECT_EQ(journal.back(), "a:destroyed");
    // Two frames before Destroy and one after it: an object due for destruction still gets its
    // step in its last frame.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:frame"), 3);
}

TEST(Lifecycle, InactiveObjectsWaitUntilActivated) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    engine::Scene& scene = engine->ActiveScene();
    engine::SceneObject& parent = scene.CreateObject("parent");
    engine::SceneObject& child = scene.CreateObject("child", &parent);
    parent.SetActive(false);
    // The child is active itself, but its parent is not, so even creation is held back.
    child.AddComponent<Probe>(journal, "c");
    engine->RunFrames(2, 0.1f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    // Switching the parent on runs the waiting creation step within SetActive, without waiting for
    // a frame.
    EXPECT_EQ(journal, (Journal{"c:create"}));
    engine->Frame(0.1f);
    EXPECT_EQ(journal, (Journal{"c:create", "c:first", "c:frame"}));

    // Deactivated again: no steps, and no second creation when it comes back.
    parent.SetActive(false);
    engine->Frame(0.1f);
    parent.SetActive(true);
    engine->Frame(0.1f);
    // One "c:frame" comes from before the pause and one from after it; the frame in between added
    // nothing, and "c:first" is not repeated.
    EXPECT_EQ(journal, (Journal{"c:create", "c:first", "c:frame", "c:frame"}));
}

TEST(Lifecycle, DisabledComponentSkipsFrames) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    auto& probe = engine->ActiveScene().CreateObject("o").AddComponent<Probe>(journal, "p");
    probe.SetEnabled(false);
    engine->Frame(0.1f);
    // Creation had already run in AddComponent. Disabling holds back both the first-frame step and
    // the per-frame one, and they follow once it is enabled again.
    EXPECT_EQ(journal, (Journal{"p:create"}));
    probe.SetEnabled(true);
    engine->Frame(0.1f);
    EXPECT_EQ(journal, (Journal{"p:create", "p:first", "p:frame"}));
}

TEST(Lifecycle, TemplateCopyCreatesOnceWholeCopyIsBuilt) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    // The order in which components are added here is the order of creation steps expected below.
    // The function captures the journal by reference, so the journal has to outlive the template.
    engine->GetTemplates().Register("Pair", [&journal](engine::Scene& scene) -> engine::SceneObject& {
        engine::SceneObject& root = scene.CreateObject("Pair");
        root.SetLocalPosition({0, 1, 0});
        root.AddComponent<Probe>(journal, "first");
        root.AddComponent<Probe>(journal, "second");
        scene.CreateObject("Child", &root).AddComponent<Probe>(journal, "child");
        return root;
    });
    engine::Scene& scene = engine->ActiveScene();
    engine::SceneObject& holder = scene.CreateObject("holder");
    holder.SetLocalPosition({5, 0, 0});

    const engine::ObjectTemplate* pair = engine->GetTemplates().FindOrNull("Pair");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(engine->GetTemplates().FindOrNull("Missing"), nullptr);

    engine::SceneObject& copy = scene.Instantiate(*pair, &holder);
    // Inside Instantiate, creation steps wait until the whole copy stands. With the usual creation
    // in AddComponent, "first" would run before "second" was added and its seenSibling would stay
    // empty.
    EXPECT_EQ(journal, (Journal{"first:create", "second:create", "child:create"}));
    // The first component's creation step already saw the second one.
    EXPECT_EQ(copy.GetComponents<Probe>()[0]->seenSibling, "second");
    EXPECT_EQ(copy.Parent(), &holder);
    // Without a given position the copy keeps the template's local (0, 1, 0), which under a holder
    // at (5, 0, 0) gives (5, 1, 0).
    EXPECT_EQ(copy.Position(), glm::vec3(5, 1, 0));

    engine::SceneObject& placed =
        scene.Instantiate(*pair, nullptr, {0, 0, 7}, engine::QuatFromEuler({0, 90, 0}));
    // A given position replaces the template's own instead of adding to it: the y of 1 is gone.
    EXPECT_EQ(placed.Position(), glm::vec3(0, 0, 7));
    // The angle is turned into a quaternion and back, so it is compared with a tolerance.
    EXPECT_NEAR(placed.EulerAngles().y, 90.0f, 1e-3f);
}

TEST(Lifecycle, LookupsOnObjectAndChildren) {
    auto engine = MakeTestEngine();
    engine::Scene& scene = engine->ActiveScene();
    engine::SceneObject& root = scene.CreateObject("root");
    engine::SceneObject& a = scene.CreateObject("a", &root);
    engine::SceneObject& b = scene.CreateObject("b", &root);
    engine::SceneObject& a1 = scene.CreateObject("a1", &a);
    Marker& m0 = root.AddComponent<Marker>();
    // The marker on b is added before the one on a1, which lies earlier in the hierarchy. A lookup
    // that went by order of creation would give m0, m2, m1 and fail below.
    Marker& m2 = b.AddComponent<Marker>();
    Marker& m1 = a1.AddComponent<Marker>();
    // Hides a1 as well, although a1 itself stays active.
    a.SetActive(false);

    EXPECT_EQ(root.GetComponent<Marker>(), &m0);
    EXPECT_EQ(a.GetComponent<Probe>(), nullptr);
    // Depth first, hierarchy order; inactive branches only when asked.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(), (std::vector<Marker*>{&m0, &m2}));
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true), (std::vector<Marker*>{&m0, &m1, &m2}));
    EXPECT_EQ(a.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(a.GetComponentInChildren<Marker>(true), &m1);
    EXPECT_EQ(root.FindChild("b"), &b);
    // Finding by name does reach into the inactive branch, unlike the component lookups without
    // their flag.
    EXPECT_EQ(scene.FindOrNull("a1"), &a1);
}

TEST(Lifecycle, DestructionAndWeakReferences) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    engine::Scene& scene = engine->ActiveScene();
    engine::SceneObject& parent = scene.CreateObject("parent");
    parent.AddComponent<Probe>(journal, "parent");
    engine::SceneObject& child = scene.CreateObject("child", &parent);
    Probe& childProbe = child.AddComponent<Probe>(journal, "child");
    engine::WeakRef<engine::SceneObject> parentRef(parent);
    engine::WeakRef<Probe> childRef(childProbe);
    // A weak reference can be turned into one to a base type, and it must empty together with the
    // one it came from.
    engine::WeakRef<engine::Component> asBase(childRef);

    // Immediate: empty at once, children first.
    scene.DestroyImmediate(parent);
    // From here on parent, child and childProbe must not be touched; the weak references are what
    // may still be asked.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(journal, (Journal{"parent:create", "child:create", "child:destroyed", "parent:destroyed"}));
    EXPECT_EQ(scene.FindOrNull("child"), nullptr);
    // The pair died outside a frame, so this frame has to run without stepping or destroying them
    // again.
    engine->Frame(0.1f);

    // Delayed: alive until the first frame end at or after the delay.
    engine::SceneObject& late = scene.CreateObject("late");
    engine::WeakRef<engine::SceneObject> lateRef(late);
    scene.Destroy(late, 0.25f);
    engine->Frame(0.1f);
    engine->Frame(0.1f);
    // 0.2 seconds have passed, less than the delay of 0.25. The third frame brings the total to
    // 0.3, and the object goes at its end.
    EXPECT_TRUE(lateRef);
    engine->Frame(0.1f);
    EXPECT_FALSE(lateRef);
}

TEST(Lifecycle, ComponentDestroyedAloneLeavesItsObject) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    engine::SceneObject& object = engine->ActiveScene().CreateObject("o");
    Probe& probe = object.AddComponent<Probe>(journal, "p");
    object.AddComponent<Marker>();
    engine::WeakRef<Probe> ref(probe);
    // Given a component instead of an object, Destroy removes that component alone, again at the
    // end of the frame.
    engine->ActiveScene().Destroy(probe);
    engine->Frame(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(object.IsAlive());
    EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
    EXPECT_NE(object.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(journal.back(), "p:destroyed");
}

// Components without a frame step drop out of the frame's walk, and destroyed ones after the
// flush: the rest keep stepping in creation order, with those added later after them.
TEST(Lifecycle, FrameStepsKeepCreationOrderAcrossStepLessAndDestroyedComponents) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();
    engine::Scene& scene = engine->ActiveScene();
    engine::SceneObject& a = scene.CreateObject("a");
    a.AddComponent<Probe>(journal, "a");
    scene.CreateObject("m").AddComponent<Marker>();
    scene.CreateObject("b").AddComponent<Probe>(journal, "b");
    engine->RunFrames(2, 0.1f);
    scene.Destroy(a);
    scene.CreateObject("c").AddComponent<Probe>(journal, "c");
    engine->Frame(0.1f);
    journal.clear();
    engine->Frame(0.1f);
    EXPECT_EQ(journal, (Journal{"b:frame", "c:frame"}));
}

TEST(Lifecycle, ObjectsMadeDuringAFrameStartNextFrame) {
    Journal journal; // outlives the engine: destroyed steps still write to it
    auto engine = MakeTestEngine();

    class Spawner : public engine::Component {
    public:
        explicit Spawner(Journal& j) : _journal(j) {}

    protected:
        void OnFrame() override {
            // Spawns once, so the second frame adds no further object to the journal.
            if (!_done) {
                _done = true;
                GetScene().CreateObject("spawned").AddComponent<Probe>(_journal, "s");
            }
        }

    private:
        Journal& _journal;
        bool _done = false;
    };
    engine->ActiveScene().CreateObject("spawner").AddComponent<Spawner>(journal);
    engine->Frame(0.1f);
    // The object is made while the scene is stepping. Its creation step runs at once, but its
    // first and per-frame steps wait for the next frame.
    EXPECT_EQ(journal, (Journal{"s:create"}));
    engine->Frame(0.1f);
    EXPECT_EQ(journal, (Journal{"s:create", "s:first", "s:frame"}));
}

TEST(Lifecycle, SceneWideLookupsFollowAdditionsDestructionAndActivity) {
    auto engine = MakeTestEngine();
    engine::Scene& scene = engine->ActiveScene();
    Marker& a = scene.CreateObject("a").AddComponent<Marker>();
    engine::SceneObject& bObject = scene.CreateObject("b");
    Marker& b = bObject.AddComponent<Marker>();
    EXPECT_EQ(scene.FindComponents<Marker>(), (std::vector<Marker*>{&a, &b}));
    EXPECT_EQ(scene.FindComponent<Marker>(), &a);
    EXPECT_EQ(scene.FindComponents<engine::Component>(true).size(), 2u); // not asked again until the end

    // Asked again after each change: the answer follows it.
    Marker& c = scene.CreateObject("c").AddComponent<Marker>();
    EXPECT_EQ(scene.FindComponents<Marker>(), (std::vector<Marker*>{&a, &b, &c}));
    bObject.SetActive(false);
    EXPECT_EQ(scene.FindComponents<Marker>(), (std::vector<Marker*>{&a, &c}));
    EXPECT_EQ(scene.FindComponents<Marker>(true), (std::vector<Marker*>{&a, &b, &c}));
    scene.DestroyImmediate(a.Object());
    EXPECT_EQ(scene.FindComponent<Marker>(), &c);
    engine->Frame(0.1f);
    scene.Destroy(c.Object());
    engine->Frame(0.1f);
    EXPECT_EQ(scene.FindComponent<Marker>(), nullptr);
    EXPECT_EQ(scene.FindComponents<Marker>(true), (std::vector<Marker*>{&b}));
    // Lookups by a base type see every kind derived from it, and one not asked for across
    // additions and a flush still follows them.
    EXPECT_EQ(scene.FindComponents<engine::Component>(true).size(), 1u);
    // Additions after a flush join the lists it trimmed.
    Marker& d = scene.CreateObject("d").AddComponent<Marker>();
    EXPECT_EQ(scene.FindComponents<Marker>(true), (std::vector<Marker*>{&b, &d}));
    EXPECT_EQ(scene.FindComponents<engine::Component>(true).size(), 2u);
}

namespace {

// Says which of its kind its object offers while it is being destroyed.
class Witness : public engine::Component {
public:
    explicit Witness(const Witness** seen) : _seen(seen) {}

protected:
    void OnDestroyed() override { *_seen = Object().GetComponent<Witness>(); }

private:
    const Witness** _seen;
};

} // namespace

// Lookups are remembered per kind: each answer must still follow every change to the object.
TEST(Lifecycle, ObjectLookupsFollowAdditionsRemovalsAndAComponentBeingDestroyed) {
    // Declared before the engine: the second witness still writes it when the engine goes.
    const Witness* seen = nullptr;
    auto engine = MakeTestEngine();
    engine::SceneObject& object = engine->ActiveScene().CreateObject("o");
    Marker& marker = object.AddComponent<Marker>();
    EXPECT_EQ(object.GetComponent<Witness>(), nullptr);
    Witness& first = object.AddComponent<Witness>(&seen);
    Witness& second = object.AddComponent<Witness>(&seen);
    EXPECT_EQ(object.GetComponent<Witness>(), &first) << "added after a lookup that found none";
    EXPECT_EQ(object.GetComponent<engine::Component>(), &marker) << "a base kind finds the first of all";

    object.RemoveComponent(marker);
    EXPECT_EQ(object.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(object.GetComponent<engine::Component>(), &first);

    // While the first is destroyed it is no longer offered: the second is.
    object.RemoveComponent(first);
    EXPECT_EQ(seen, &second);
    EXPECT_EQ(object.GetComponent<Witness>(), &second);
}

// Activity is remembered between changes: every change anywhere up the chain must still show.
TEST(Lifecycle, ActivityInTheHierarchyFollowsAncestorsReparentingAndDestruction) {
    auto engine = MakeTestEngine();
    engine::Scene& scene = engine->ActiveScene();
    engine::SceneObject& root = scene.CreateObject("root");
    engine::SceneObject& middle = scene.CreateObject("middle", &root);
    engine::SceneObject& leaf = scene.CreateObject("leaf", &middle);
    engine::SceneObject& elsewhere = scene.CreateObject("elsewhere");
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    root.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy()) << "an ancestor two levels up switched off";
    leaf.SetParent(&elsewhere);
    EXPECT_TRUE(leaf.ActiveInHierarchy()) << "moved out from under it";
    elsewhere.SetActive(false);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    leaf.SetParent(nullptr);
    EXPECT_TRUE(leaf.ActiveInHierarchy());
    root.SetActive(true);
    EXPECT_TRUE(middle.ActiveInHierarchy());
    scene.DestroyImmediate(leaf);
    EXPECT_FALSE(leaf.ActiveInHierarchy()) << "destroyed";
}
