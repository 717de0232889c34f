#include "engine/render/GlRenderer.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/FarPlane.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/FrameView.h"
#include "engine/render/GlApi.h"
#include "engine/render/GlFramebuffers.h"
#include "engine/render/GlPrograms.h"
#include "engine/render/GpuCache.h"
#include "engine/render/ImageAnalysis.h"
#include "engine/render/InterfaceBatcher.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/QuadStream.h"
#include "engine/render/ScreenDiff.h"
#include "engine/render/ShadowCache.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

using PassClock = std::chrono::steady_clock;

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

} // namespace

// The renderer's parts: the GPU's copies, the programs, the framebuffers, and the bookkeeping
// parts (shadow cache, screen diff, interface batches) whose findings each pass is handed.
struct GlRenderer::Impl {
    Impl(Engine& owner, RenderStats& stats)
        : engine(&owner), gpu(owner, stats),
          interface([this](int x, int y, int w, int h, const std::uint8_t* pixels) {
              glBindTexture(GL_TEXTURE_2D, atlasTexture);
              glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
              glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
          }) {}

    Engine* engine = nullptr;
    GpuCache gpu;
    ImageFacts facts;
    // Opaque surfaces, lit at their corners; transparent ones, lit per pixel on both sides.
    MeshProgram texturedMesh;
    MeshProgram plainMesh;
    MeshProgram texturedClear;
    MeshProgram plainClear;
    bool transparentFailed = false;
    bool texturedFailed = false;
    DepthProgram depth;
    QuadProgram texturedQuads;
    QuadProgram plainQuads;
    // The sun's depth maps: which is the still one and which surfaces sample is the cache's call.
    ShadowLayer shadowLayers[2];
    ShadowCache shadows;
    int sampledLayer = 0;
    QuadStream skyStream;
    QuadStream particleStream;
    QuadStream interfaceStream;
    QuadStream copyStream;
    FarPlane farPlane;
    GLuint atlasTexture = 0;
    InterfaceBatcher interface;
    std::vector<InterfaceBatch> batches;
    std::vector<QuadVertex> vertices;
    std::vector<QuadVertex> occluders; // this frame's, drawn in each rectangle drawn again
    SceneTarget sceneTarget;
    bool targetFailed = false;
    ScreenDiff diff;

    // The see-through surfaces' programs, built when the first is drawn: no level has any, and
    // each linked program holds most of a megabyte of the driver's memory.
    bool TransparentPrograms(bool gles) {
        if (texturedClear.id == 0 && !transparentFailed) {
            std::string error;
            if (!texturedClear.Build(gles, "#define TEXTURED\n", error) ||
                !plainClear.Build(gles, "", error)) {
                transparentFailed = true;
                engine->GetLog().Error("See-through surfaces are not drawn: " + error);
            }
        }
        return !transparentFailed;
    }

    // The textured opaque program, linked when the first textured surface is drawn: no level's
    // surface has a texture, and a launch compiles what its first frame draws.
    bool TexturedProgram(bool gles) {
        if (texturedMesh.id == 0 && !texturedFailed) {
            std::string error;
            if (!texturedMesh.Build(gles, "#define TEXTURED\n#define VERTEX_LIGHT\n", error)) {
                texturedFailed = true;
                engine->GetLog().Error("Textured surfaces are drawn in their colour alone: " + error);
            }
        }
        return !texturedFailed;
    }
};

GlRenderer::GlRenderer(Engine& engine, FrameTarget& target)
    : _impl(std::make_unique<Impl>(engine, _stats)), _target(target) {
    Impl& r = *_impl;
    const bool gles = target.IsGles();
    const bool depthBuilt = r.depth.Build(gles, _error);
    if (!r.plainMesh.Build(gles, "#define VERTEX_LIGHT\n", _error) ||
        !r.texturedQuads.Build(gles, "#define TEXTURED\n", _error) || !r.plainQuads.Build(gles, "", _error) ||
        !depthBuilt) {
        return;
    }
    if (!r.shadowLayers[0].Create(ShadowMapSize) || !r.shadowLayers[1].Create(ShadowMapSize)) {
        _error = "the shadow map framebuffer is incomplete";
        return;
    }
    r.farPlane.Create();
    r.skyStream.Create();
    r.particleStream.Create();
    r.interfaceStream.Create();
    r.copyStream.Create();
    glGenTextures(1, &r.atlasTexture);
    glBindTexture(GL_TEXTURE_2D, r.atlasTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, InterfaceAtlas::Size, InterfaceAtlas::Size, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    r.interface.Atlas().Reset();
    _ok = true;
}

GlRenderer::~GlRenderer() {
    Impl& r = *_impl;
    for (ShadowLayer& layer : r.shadowLayers) {
        layer.Destroy();
    }
    r.sceneTarget.Destroy();
    r.skyStream.Destroy();
    r.particleStream.Destroy();
    r.interfaceStream.Destroy();
    r.copyStream.Destroy();
    r.farPlane.Destroy();
    glDeleteTextures(1, &r.atlasTexture);
    for (GLuint program : {r.texturedMesh.id, r.plainMesh.id, r.texturedClear.id, r.plainClear.id, r.depth.id,
                           r.texturedQuads.id, r.plainQuads.id}) {
        glDeleteProgram(program);
    }
}

// One frame, pass by pass. The shadow cache's update says what the shadow pass draws and what
// surfaces will see changed, which the screen diff takes to find what to draw again. The sky
// goes after the opaque surfaces, where the depth test leaves it only the pixels nothing covers;
// everything blended goes after both.
void GlRenderer::DrawFrame(const RenderTarget& target, Scene& scene, const DrawList2D& interface,
                           Colour cover) {
    DrawChanges(target, scene, interface, cover);
    ShowFrame(target);
}

bool GlRenderer::DrawChanges(const RenderTarget& target, Scene& scene, const DrawList2D& interface,
                             Colour cover) {
    Impl& r = *_impl;
    _stats = {};
    r.gpu.Collect();
    r.facts.Collect();
    FrameView view = PrepareView(target, scene, r.gpu, cover);
    if (!r.sceneTarget.Fit(target.width, target.height) && !r.targetFailed) {
        r.targetFailed = true;
        r.engine->GetLog().Error("The frame's framebuffer cannot be made: every frame is drawn whole");
    }
    const auto timed = [this](int pass, auto&& draw) {
        const auto start = _passTimings ? PassClock::now() : PassClock::time_point{};
        draw();
        if (_passTimings) {
            glFinish();
            _stats.passMilliseconds[static_cast<std::size_t>(pass)] +=
                std::chrono::duration<double, std::milli>(PassClock::now() - start).count();
        }
    };
    ShadowUpdate shadows;
    if (view.camera != nullptr) {
        shadows = r.shadows.Update(view.casters, view.state.lightViewProjection);
    }
    timed(0, [&] { DrawShadowMap(view, shadows.work); });
    const std::vector<PixelRect> areas =
        r.diff.Find(view, shadows.changes, scene, interface, _redrawWhole || r.sceneTarget.framebuffer == 0);
    r.interface.Prepare(view, interface, r.facts);
    // What is on screen keeps its textures, drawn again this frame or not.
    for (const Quad2D& quad : interface.quads) {
        if (quad.image) {
            r.gpu.Keep(quad.image);
        }
    }
    for (const ImagePtr& texture : view.textures) {
        if (texture) {
            r.gpu.Keep(texture);
        }
    }
    InterfaceBatcher::BuildOccluders(interface, r.facts, r.occluders);
    for (const PixelRect& area : areas) {
        view.area = area;
        view.whole = area == PixelRect{0, 0, target.width, target.height};
        _stats.redrawnPixels += area.Area();
        // Scissored, each pass leaves the rest of the last frame as it was.
        if (!view.whole) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
        }
        timed(1, [&] {
            DrawOccluders(view);
            DrawOpaque(view);
        });
        timed(2, [&] { DrawSky(view); });
        timed(3, [&] { DrawTransparent(view); });
        timed(4, [&] { DrawParticles(view, scene); });
        timed(5, [&] { DrawInterface(view, interface); });
        glDisable(GL_SCISSOR_TEST);
    }
    return !areas.empty();
}

// The kept frame copied to the target's default framebuffer, drawn as one white textured quad
// through the interface's program: a framebuffer blit to the window flips rows, which the
// driver does with a program of its own, three compilations in the launch's first frame.
void GlRenderer::ShowFrame(const RenderTarget& target) {
    Impl& r = *_impl;
    if (r.sceneTarget.framebuffer == 0) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const QuadVertex a{-1, -1, 0, 1, 0, 0, 1, 1, 1, 1};
    const QuadVertex b{1, -1, 0, 1, 1, 0, 1, 1, 1, 1};
    const QuadVertex c{1, 1, 0, 1, 1, 1, 1, 1, 1, 1};
    const QuadVertex d{-1, 1, 0, 1, 0, 1, 1, 1, 1, 1};
    r.vertices.assign({a, b, c, a, c, d});
    glUseProgram(r.texturedQuads.id);
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(r.texturedQuads.transform, 1, GL_FALSE, glm::value_ptr(identity));
    r.copyStream.Fill(r.vertices);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.sceneTarget.colour);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(r.vertices.size()));
    glBindVertexArray(0);
}

// The shadow cache's work for this frame: the still layer slid, patched and joined, then the
// moving layer copied from it where it differs and the moving casters drawn over it.
void GlRenderer::DrawShadowMap(const FrameView& view, const ShadowWork& work) {
    Impl& r = *_impl;
    if (view.camera == nullptr) {
        return;
    }
    ShadowLayer& still = r.shadowLayers[work.stillLayer];
    ShadowLayer& other = r.shadowLayers[1 - work.stillLayer];
    if (work.slid) {
        // Copied over by the shift from the old still layer (now the other one).
        const int x0 = std::max(0, -work.shiftX);
        const int y0 = std::max(0, -work.shiftY);
        const int x1 = std::min(ShadowMapSize, ShadowMapSize - work.shiftX);
        const int y1 = std::min(ShadowMapSize, ShadowMapSize - work.shiftY);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, other.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, still.framebuffer);
        glBlitFramebuffer(x0, y0, x1, y1, x0 + work.shiftX, y0 + work.shiftY, x1 + work.shiftX,
                          y1 + work.shiftY, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        _stats.shadowMapSlid = true;
    }
    _stats.shadowMapDrawnWhole = work.drawnWhole;
    const auto begin = [&r, &view](const ShadowLayer& layer) {
        glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
        glViewport(0, 0, ShadowMapSize, ShadowMapSize);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // No culling: thin and open meshes (a sliced piece, a plane) still cast.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(r.depth.id);
        glUniformMatrix4fv(r.depth.viewProjection, 1, GL_FALSE,
                           glm::value_ptr(view.state.lightViewProjection));
    };
    const auto draw = [&](const FrameItem& item) {
        ++_stats.shadowCasters;
        const GpuMesh& mesh = *item.state.mesh;
        glUniformMatrix4fv(r.depth.model, 1, GL_FALSE, glm::value_ptr(item.state.model));
        glBindVertexArray(mesh.vao);
        for (const auto& [first, count] : mesh.ranges) {
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * 4));
        }
    };
    // A patch is cleared by drawing the far plane over it with the casters' own program and
    // state (only the depth test differs): a scissored clear is a rectangle the driver draws
    // with programs of its own, three more to compile. The whole layer is a plain clear.
    const auto clear = [&r, &view](const TexelRect& rect) {
        if (rect == TexelRect{0, 0, ShadowMapSize, ShadowMapSize}) {
            glClear(GL_DEPTH_BUFFER_BIT);
            return;
        }
        const glm::mat4 identity(1.0f);
        glUniformMatrix4fv(r.depth.viewProjection, 1, GL_FALSE, glm::value_ptr(identity));
        glUniformMatrix4fv(r.depth.model, 1, GL_FALSE, glm::value_ptr(identity));
        glDepthFunc(GL_ALWAYS);
        r.farPlane.Draw();
        glDepthFunc(GL_LESS);
        glUniformMatrix4fv(r.depth.viewProjection, 1, GL_FALSE,
                           glm::value_ptr(view.state.lightViewProjection));
    };
    if (!work.cleared.empty() || !work.joining.empty()) {
        begin(still);
        glEnable(GL_SCISSOR_TEST);
        for (const TexelRect& rect : work.cleared) {
            _stats.shadowTexelsDrawn += rect.Area();
            glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
            clear(rect);
            for (const ShadowWork::StillCaster& caster : work.still) {
                if (caster.footprint.Overlaps(rect)) {
                    draw(*caster.item);
                }
            }
        }
        glDisable(GL_SCISSOR_TEST);
        for (const FrameItem* item : work.joining) {
            draw(*item);
        }
    }
    r.sampledLayer = work.sampledLayer;
    if (work.sampledLayer != work.stillLayer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, still.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, other.framebuffer);
        for (const TexelRect& rect : work.copied) {
            _stats.shadowTexelsCopied += rect.Area();
            glBlitFramebuffer(rect.x0, rect.y0, rect.x1, rect.y1, rect.x0, rect.y0, rect.x1, rect.y1,
                              GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        }
        begin(other);
        for (const FrameItem* item : work.moving) {
            draw(*item);
        }
    }
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Lit surfaces, the textured ones through the textured program and the rest through the plain one,
// every uniform from the items' and the view's draw states.
void GlRenderer::DrawMeshes(const FrameView& view, const std::vector<FrameItem>& items, bool transparent) {
    Impl& r = *_impl;
    const MeshProgram& texturedProgram = transparent ? r.texturedClear : r.texturedMesh;
    const MeshProgram& plainProgram = transparent ? r.plainClear : r.plainMesh;
    glUseProgram(plainProgram.id);
    plainProgram.SetView(view.state);
    // The textured program's view is set when the first textured surface of the pass is met.
    bool texturedReady = false;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, r.shadowLayers[r.sampledLayer].texture);
    glActiveTexture(GL_TEXTURE0);

    const MeshProgram* current = nullptr;
    for (const FrameItem& item : items) {
        // Wholly outside what this frame draws again: its pixels are kept from the last frame.
        if (!view.whole && !item.screen.Overlaps(view.area)) {
            continue;
        }
        ++_stats.meshesDrawn;
        const GpuMesh& mesh = *item.state.mesh;
        bool placed = false;
        glBindVertexArray(mesh.vao);
        for (std::size_t k = 0; k < mesh.ranges.size(); ++k) {
            const MaterialDrawState& material = view.materials[item.firstMaterial + k];
            const ImagePtr& texture = view.textures[item.firstMaterial + k];
            if (texture && !texturedReady) {
                texturedReady = transparent || r.TexturedProgram(_target.IsGles());
                if (texturedReady) {
                    glUseProgram(texturedProgram.id);
                    texturedProgram.SetView(view.state);
                    current = nullptr;
                }
            }
            const bool textured = texture && texturedProgram.id != 0;
            const MeshProgram* program = textured ? &texturedProgram : &plainProgram;
            if (program != current) {
                glUseProgram(program->id);
                current = program;
                placed = false;
            }
            if (!placed) {
                program->SetPlace(item.state.model);
                placed = true;
            }
            program->SetMaterial(material);
            if (textured) {
                r.gpu.Texture(texture, true);
            }
            const auto& [first, count] = mesh.ranges[k];
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * 4));
        }
    }
    glBindVertexArray(0);
}

// The target cleared, and the interface's opaque parts (a panel, a card) marked nearest in depth:
// the scene under them would be hidden, so none of it is shaded there.
void GlRenderer::DrawOccluders(const FrameView& view) {
    Impl& r = *_impl;
    glBindFramebuffer(GL_FRAMEBUFFER, r.sceneTarget.framebuffer);
    glViewport(0, 0, view.target.width, view.target.height);
    glDepthMask(GL_TRUE);
    // The horizon colour: what a gap the sky does not reach (none, normally) would show.
    const Colour& horizon = view.state.skyBottom;
    glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_BLEND);
    if (view.camera == nullptr) {
        return;
    }
    if (r.occluders.empty()) {
        return;
    }
    const float scale = view.target.pixelScale > 0.0f ? view.target.pixelScale : 1.0f;
    // z stays at -1 (the near plane): this ortho keeps z as it is.
    glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(view.target.width) / scale,
                                  static_cast<float>(view.target.height) / scale, 0.0f, -1.0f, 1.0f);
    screen[2][2] = 1.0f;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Through the textured program, whose colour is masked off all the same: the interface's
    // first textured draw then finds its vertex stage and triangle setup built, two compilations
    // fewer in a level's first frame. The atlas is bound so the variant is always the same one.
    glUseProgram(r.texturedQuads.id);
    glUniformMatrix4fv(r.texturedQuads.transform, 1, GL_FALSE, glm::value_ptr(screen));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.atlasTexture);
    r.interfaceStream.Fill(r.occluders);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(r.occluders.size()));
    glBindVertexArray(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlRenderer::DrawOpaque(const FrameView& view) {
    if (view.camera == nullptr) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    DrawMeshes(view, view.opaque, false);
}

// The sky: the top colour at the top of the screen blending down to the bottom colour at the
// horizon, and the bottom colour below it, where fog melts the ground into it - the colour the
// target was cleared to, so only the band above the horizon is drawn. Drawn on the far plane
// after the opaque surfaces, so only the pixels they left open are filled.
void GlRenderer::DrawSky(const FrameView& view) {
    Impl& r = *_impl;
    float horizon = -1.0f;
    if (view.camera != nullptr) {
        glm::vec3 flat = view.camera->Object().Rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
        flat.y = 0.0f;
        if (glm::length(flat) > 1e-4f) {
            const glm::vec3 far = view.state.cameraPosition + glm::normalize(flat) * view.farPlane * 0.9f;
            const glm::vec4 clip = view.state.viewProjection * glm::vec4(far, 1.0f);
            horizon = std::clamp(clip.y / clip.w, -1.0f, 1.0f);
        }
    }
    if (horizon >= 1.0f) {
        return;
    }
    const Colour& c0 = view.state.skyBottom;
    const Colour& c1 = view.state.skyTop;
    const QuadVertex a{-1, horizon, 1, 1, 0, 0, c0.r, c0.g, c0.b, 1};
    const QuadVertex b{1, horizon, 1, 1, 0, 0, c0.r, c0.g, c0.b, 1};
    const QuadVertex c{1, 1.0f, 1, 1, 0, 0, c1.r, c1.g, c1.b, 1};
    const QuadVertex d{-1, 1.0f, 1, 1, 0, 0, c1.r, c1.g, c1.b, 1};
    r.vertices.assign({a, b, c, a, c, d});
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(r.plainQuads.id);
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(r.plainQuads.transform, 1, GL_FALSE, glm::value_ptr(identity));
    r.skyStream.Fill(r.vertices);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(r.vertices.size()));
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Transparent surfaces: back to front, both sides, over what is already drawn.
void GlRenderer::DrawTransparent(const FrameView& view) {
    if (view.camera == nullptr || view.transparent.empty() || !_impl->TransparentPrograms(_target.IsGles())) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawMeshes(view, view.transparent, true);
    glDepthMask(GL_TRUE);
}

// Particles: camera-facing quads, built on the CPU in clip space, one batch per image.
void GlRenderer::DrawParticles(const FrameView& view, Scene& scene) {
    Impl& r = *_impl;
    if (view.camera == nullptr) {
        return;
    }
    const glm::vec3 right(view.view[0][0], view.view[1][0], view.view[2][0]);
    const glm::vec3 upward(view.view[0][1], view.view[1][1], view.view[2][1]);
    struct Batch {
        ImagePtr image;
        std::size_t first;
        std::size_t count;
    };
    std::vector<Batch> batches;
    r.vertices.clear();
    for (const ParticleEffect* effect : scene.FindComponents<ParticleEffect>()) {
        if (effect->Particles().empty()) {
            continue;
        }
        const ImagePtr image = effect->settings.image ? effect->settings.image : r.gpu.Dot();
        if (batches.empty() || batches.back().image != image) {
            batches.push_back({image, r.vertices.size(), 0});
        }
        for (const ParticleEffect::Particle& p : effect->Particles()) {
            ++_stats.particles;
            const Colour c = effect->ColourOf(p);
            const float half = effect->SizeOf(p) * 0.5f;
            const glm::vec3 corners[4] = {
                p.position + (-right - upward) * half, p.position + (right - upward) * half,
                p.position + (right + upward) * half, p.position + (-right + upward) * half};
            const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
            for (int index : {0, 1, 2, 0, 2, 3}) {
                const glm::vec4 clip = view.state.viewProjection * glm::vec4(corners[index], 1.0f);
                r.vertices.push_back(
                    {clip.x, clip.y, clip.z, clip.w, uvs[index].x, uvs[index].y, c.r, c.g, c.b, c.a});
            }
        }
        batches.back().count = r.vertices.size() - batches.back().first;
    }
    if (batches.empty()) {
        return;
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(r.texturedQuads.id);
    const glm::mat4 identity(1.0f);
    glUniformMatrix4fv(r.texturedQuads.transform, 1, GL_FALSE, glm::value_ptr(identity));
    r.particleStream.Fill(r.vertices);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& batch : batches) {
        r.gpu.Texture(batch.image, false);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// The interface, in window points scaled to pixels, then the fader's cover over everything, in
// the batches the batcher made of it.
void GlRenderer::DrawInterface(const FrameView& view, const DrawList2D& interface) {
    Impl& r = *_impl;
    _stats.texturedQuads2D += r.interface.Build(view, interface, r.vertices, r.batches);
    _stats.quads2D += static_cast<int>(r.vertices.size() / 6);
    if (r.batches.empty()) {
        return;
    }
    const float scale = view.target.pixelScale > 0.0f ? view.target.pixelScale : 1.0f;
    const float width = static_cast<float>(view.target.width) / scale;
    const float height = static_cast<float>(view.target.height) / scale;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 screen = glm::ortho(0.0f, width, height, 0.0f, -1.0f, 1.0f);
    for (const QuadProgram* program : {&r.texturedQuads, &r.plainQuads}) {
        glUseProgram(program->id);
        glUniformMatrix4fv(program->transform, 1, GL_FALSE, glm::value_ptr(screen));
    }
    r.interfaceStream.Fill(r.vertices);
    glActiveTexture(GL_TEXTURE0);
    GLuint current = 0;
    for (const InterfaceBatch& batch : r.batches) {
        const QuadProgram& program = batch.untextured ? r.plainQuads : r.texturedQuads;
        if (program.id != current) {
            glUseProgram(program.id);
            current = program.id;
        }
        if (batch.own) {
            r.gpu.Texture(batch.own, batch.minified);
        } else if (!batch.untextured) {
            glBindTexture(GL_TEXTURE_2D, r.atlasTexture);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

Image GlRenderer::ReadPixels(const RenderTarget& target) const {
    Image image(target.width, target.height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, image.Pixels());
    // GL's rows run bottom up; images run top down.
    const auto rowBytes = static_cast<std::size_t>(target.width) * 4;
    std::vector<std::uint8_t> row(rowBytes);
    for (int y = 0; y < target.height / 2; ++y) {
        std::uint8_t* a = image.Pixels() + static_cast<std::size_t>(y) * rowBytes;
        std::uint8_t* b = image.Pixels() + static_cast<std::size_t>(target.height - 1 - y) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    // The window shows the frame opaque, whatever alpha blending left in the buffer.
    for (std::size_t i = 3; i < rowBytes * static_cast<std::size_t>(target.height); i += 4) {
        image.Pixels()[i] = 255;
    }
    image.Touch();
    return image;
}

void GlRenderer::RequestCapture(std::function<void(const Image&)> capture) {
    _captures.push_back(std::move(capture));
    _drawRequested = true;
}

void GlRenderer::Render(Scene& scene, const DrawList2D& interface, Colour cover) {
    const auto start = PassClock::now();
    const double threadStart = ThreadMilliseconds();
    _drawRequested = false;
    const RenderTarget target = _target.FrameSize();
    const bool changed = DrawChanges(target, scene, interface, cover);
    // A frame where nothing changed is not shown again: the target still shows the last one. Now
    // and then it is all the same, in case the window's pixels were lost (uncovered on a desktop
    // that keeps no copy of them).
    constexpr int ShownAtLeastEveryFrames = 30;
    const bool show = changed || !_captures.empty() || ++_framesUnshown >= ShownAtLeastEveryFrames;
    if (show) {
        ShowFrame(target);
        _framesUnshown = 0;
    }
    if (!_captures.empty()) {
        const Image image = ReadPixels(target);
        auto captures = std::move(_captures);
        _captures.clear();
        for (auto& capture : captures) {
            capture(image);
        }
    }
    if (show) {
        _target.Present();
    }
    if (_finishEachFrame) {
        glFinish();
    }
    _stats.renderMilliseconds = std::chrono::duration<double, std::milli>(PassClock::now() - start).count();
    _stats.renderThreadMilliseconds = ThreadMilliseconds() - threadStart;
    _framesDrawn++;
}

} // namespace engine
