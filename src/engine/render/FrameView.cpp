#include "engine/render/FrameView.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShadowTexels.h"
#include "engine/render/SunLight.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>

namespace engine {

namespace {

// Across the light the shadow map's box moves in steps of this many texels (see PrepareView).
constexpr int ShadowFocusStepTexels = 96;

glm::vec3 Rgb(const Colour& c) {
    return {c.r, c.g, c.b};
}

// The sun's light and the shadow map's box around the point the camera looks at.
void PlaceSun(FrameView& view, const Scene& scene) {
    ViewDrawState& state = view.state;
    const SunLight* sun = scene.FindComponent<SunLight>();
    state.lightDirection = sun != nullptr
                               ? glm::normalize(sun->Object().Rotation() * glm::vec3(0.0f, 0.0f, -1.0f))
                               : glm::normalize(glm::vec3(-0.3f, -1.0f, -0.4f));
    const SunLight defaultSun;
    const SunLight& light = sun != nullptr ? *sun : defaultSun;
    state.sunColour = Rgb(light.colour) * light.intensity;
    state.ambientSky = Rgb(light.ambientSky);
    state.ambientGround = Rgb(light.ambientGround);
    state.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
    state.shadowTexel = 1.0f / ShadowMapSize;

    const glm::vec3 cameraForward = view.camera->Object().Rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
    const float range = std::max(1.0f, light.shadowRange);
    view.shadowRange = range;
    const glm::vec3 focus = state.cameraPosition + cameraForward * range * 0.8f;
    const glm::vec3 up = std::abs(state.lightDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightRotation = glm::lookAt(glm::vec3(0.0f), state.lightDirection, up);
    // The focus moves in steps of many whole texels across the light: shadow edges
    // stay still while the camera glides, and the map is drawn again only when it crosses a step
    // (the square reaches far enough past the view to spare the eighth of it a step can shift).
    const float stepWorld = 2.0f * range * static_cast<float>(ShadowFocusStepTexels) / ShadowMapSize;
    const glm::vec3 focusInLight = glm::vec3(lightRotation * glm::vec4(focus, 1.0f));
    glm::vec3 lightFocus = glm::round(focusInLight / stepWorld) * stepWorld;
    // Along the light the box reaches twice as far, and its depth moves in steps of the whole
    // range: seldom, since that changes every depth in the map, while a step across only slides
    // the map over (see ShadowCache).
    lightFocus.z = std::round(focusInLight.z / range) * range;
    // The box around it: range on every side across the light, twice that along it.
    state.lightViewProjection =
        glm::ortho(lightFocus.x - range, lightFocus.x + range, lightFocus.y - range, lightFocus.y + range,
                   -lightFocus.z - range * 2.0f + 0.1f, -lightFocus.z + range * 2.0f) *
        lightRotation;
}

} // namespace

FrameView PrepareView(const RenderTarget& target, Scene& scene, DrawSources& sources, Colour cover) {
    FrameView view;
    view.target = target;
    view.aspect = static_cast<float>(target.width) / static_cast<float>(std::max(1, target.height));
    view.camera = Camera::Main(scene);
    ViewDrawState& state = view.state;
    const Camera fallback;
    state.skyTop = view.camera != nullptr ? view.camera->clearTop : fallback.clearTop;
    state.skyBottom = view.camera != nullptr ? view.camera->clearBottom : fallback.clearBottom;
    state.cover = cover;
    state.pixelScale = target.pixelScale;
    state.hasCamera = view.camera != nullptr ? 1 : 0;
    if (view.camera == nullptr) {
        return view;
    }
    view.view = view.camera->ViewMatrix();
    view.projection = view.camera->ProjectionMatrix(view.aspect);
    view.farPlane = view.camera->farPlane;
    state.viewProjection = view.projection * view.view;
    state.cameraPosition = view.camera->Object().Position();
    state.fogColour = Rgb(state.skyBottom);
    state.fogStart = view.farPlane * 0.15f;
    state.fogEnd = view.farPlane * 0.8f;
    PlaceSun(view, scene);

    for (MeshRenderer* renderer : scene.FindComponents<MeshRenderer>()) {
        const MeshFilter* filter = renderer->Object().GetComponent<MeshFilter>();
        if (filter == nullptr || !filter->SharedMesh()) {
            continue;
        }
        const MeshOnGpu onGpu = sources.Upload(filter->SharedMesh());
        if (onGpu.gpu == nullptr) {
            continue;
        }
        FrameItem item;
        item.id = renderer;
        item.mesh = filter->SharedMesh();
        item.floorShape = onGpu.floorShape;
        item.bounds = &item.mesh->GetBounds();
        item.state.model = renderer->Object().LocalToWorld();
        item.state.mesh = onGpu.gpu;
        item.state.meshVersion = item.mesh->Version();
        item.state.castsShadows = renderer->castShadows ? 1 : 0;
        item.stamp = renderer->Object().WorldStamp();
        const glm::mat4& model = item.state.model;
        const glm::vec3 centre = glm::vec3(model * glm::vec4(item.bounds->center, 1.0f));
        item.distance = glm::length(centre - state.cameraPosition);
        const bool transparent =
            std::any_of(renderer->materials.begin(), renderer->materials.end(),
                        [](const MaterialPtr& m) { return m && (m->transparent || m->colour.a < 1.0f); });
        item.state.transparent = transparent ? 1 : 0;
        if (!transparent && renderer->castShadows) {
            view.casters.push_back(item);
        }
        // Off screen, it is neither shaded nor sent down the pipeline.
        const glm::mat4 objectToClip = state.viewProjection * model;
        if (OutsideClip(objectToClip, *item.bounds)) {
            continue;
        }
        const std::array<glm::vec3, 8> corners = Corners(*item.bounds);
        item.screen = ScreenRect(objectToClip, corners.data(), 8, view.target);
        item.worldLow = glm::vec3(std::numeric_limits<float>::max());
        item.worldHigh = -item.worldLow;
        for (const glm::vec3& corner : corners) {
            const glm::vec3 world = glm::vec3(model * glm::vec4(corner, 1.0f));
            item.worldLow = glm::min(item.worldLow, world);
            item.worldHigh = glm::max(item.worldHigh, world);
        }
        // Sub-mesh k shows material k, the last one past the list's end, white with none.
        const Material plain;
        const auto& materials = renderer->materials;
        item.firstMaterial = view.materials.size();
        item.materialCount = static_cast<std::size_t>(onGpu.subMeshes);
        for (std::size_t k = 0; k < item.materialCount; ++k) {
            const MaterialPtr* chosen =
                materials.empty() ? nullptr : &materials[std::min(k, materials.size() - 1)];
            const Material& material = chosen != nullptr && *chosen ? **chosen : plain;
            ImagePtr texture = sources.TextureOf(material);
            MaterialDrawState drawn;
            drawn.colour = material.colour;
            drawn.texture = texture.get();
            drawn.textureVersion = texture ? texture->Version() : 0;
            drawn.unlit = material.unlit ? 1 : 0;
            drawn.transparent = material.transparent ? 1 : 0;
            view.materials.push_back(drawn);
            view.textures.push_back(std::move(texture));
        }
        (transparent ? view.transparent : view.opaque).push_back(item);
    }
    // Nearest first, so the depth test turns away what lies behind and little is shaded twice.
    std::sort(view.opaque.begin(), view.opaque.end(),
              [](const FrameItem& a, const FrameItem& b) { return a.distance < b.distance; });
    // Transparent surfaces: back to front.
    std::sort(view.transparent.begin(), view.transparent.end(),
              [](const FrameItem& a, const FrameItem& b) { return a.distance > b.distance; });
    return view;
}

} // namespace engine
