#include "scenes/ContestantDressing.h"

#include "contestants/Character.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "scenes/TurnTemplates.h"

namespace {

// Parts smaller than this across (the eyes) are drawn with fewer faces.
constexpr float SmallPart = 0.15f;

engine::MeshPtr MeshFor(const PartLook& look) {
    switch (look.shape) {
    case PartShape::Box:
        return engine::MakeBox(look.size);
    case PartShape::Sphere:
        // The eyes are a few pixels across: a coarse ball looks the same there.
        if (look.size.x < SmallPart) {
            return engine::MakeSphere(look.size.x * 0.5f, 8, 6);
        }
        return engine::MakeSphere(look.size.x * 0.5f, 20, 14);
    case PartShape::Capsule:
        return engine::MakeCapsule(look.size.x * 0.5f, look.size.y, 18, 6);
    }
    return engine::MakeSphere(0.5f);
}

} // namespace

DressedContestant BuildDressedContestant(engine::Scene& scene, const std::string& name,
                                         const ContestantColours& colours) {
    engine::Scene::Assembly assembly(scene);
    DressedContestant result;
    result.body = ContestantBody::Build(scene, nullptr, glm::vec3(0.0f), colours);
    engine::SceneObject& root = *result.body.root;
    root.SetName(name);
    engine::SceneObject* headVisual = nullptr;
    for (const ContestantVisual& visual : result.body.visuals) {
        visual.object->AddComponent<engine::MeshFilter>().SetMesh(MeshFor(visual.look));
        visual.object->AddComponent<engine::MeshRenderer>().SetMaterial(
            engine::MakeMaterial(visual.look.colour));
        if (visual.object->Name() == "HeadVisual") {
            headVisual = visual.object;
        }
    }
    // The eyes ride on the drawn head, so a nod or a slump takes them along.
    for (const ContestantVisual& visual : result.body.visuals) {
        if (headVisual != nullptr && visual.object->Name().starts_with("Eye")) {
            visual.object->SetParent(headVisual, true);
        }
    }

    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetGraph(ContestantPoseGraph());
    auto& character = root.AddComponent<Character>();
    character._animator = animator;
    character._mainBody = result.body.mainBody;
    character._characterInfoCanvas =
        scene.GetEngine().GetTemplates().FindOrNull(std::string(CharacterInfoCanvasTemplate));
    // The label floats just over the head (the root's height plus this plus its own scale).
    character._canvasOffsetY = 1.25f;
    result.character = &character;
    return result;
}
