#include "engine/render/GlRenderer.h"

#include "engine/core/Engine.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Shaders.h"
#include "engine/render/SunLight.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <unordered_map>

namespace engine {

namespace {

constexpr int ShadowMapSize = 1024;

struct GpuMesh {
    std::weak_ptr<Mesh> mesh;
    std::uint64_t version = 0;
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    // Per sub-mesh: first index and index count.
    std::vector<std::pair<GLsizei, GLsizei>> ranges;
    bool valid = false;
};

struct GpuTexture {
    std::weak_ptr<const Image> image;
    std::uint64_t version = 0;
    GLuint texture = 0;
};

struct QuadVertex {
    float x, y, z, w;
    float u, v;
    float r, g, b, a;
};

GLuint Compile(GLenum kind, const char* source, bool gles, std::string& error) {
    const char* header = gles ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                              : "#version 330 core\n";
    const char* parts[2] = {header, source};
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error += std::string("shader compile failed: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, bool gles, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, gles, error);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, gles, error);
    if (vs == 0 || fs == 0) {
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error += std::string("shader link failed: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

glm::vec3 Rgb(const Colour& c) {
    return {c.r, c.g, c.b};
}

// A soft round dot: the particle image when a burst names none.
std::shared_ptr<Image> MakeDot() {
    constexpr int size = 32;
    auto image = std::make_shared<Image>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / size * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / size * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float alpha = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
            std::uint8_t* p = image->Pixels() + (y * size + x) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(alpha * 255.0f);
        }
    }
    return image;
}

} // namespace

struct GlRenderer::Impl {
    Engine* engine = nullptr;
    GLuint meshProgram = 0;
    GLuint depthProgram = 0;
    GLuint quadProgram = 0;
    GLuint shadowFramebuffer = 0;
    GLuint shadowTexture = 0;
    GLuint quadVao = 0;
    GLuint quadBuffer = 0;
    std::size_t quadBufferBytes = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Image*, GpuTexture> textures;
    std::unordered_map<std::string, std::shared_ptr<Image>> pictures;
    std::shared_ptr<Image> white;
    std::shared_ptr<Image> dot;
    std::unordered_map<std::string, GLint> uniforms;
    std::vector<QuadVertex> quadVertices;

    GLint Uniform(GLuint program, const char* name) {
        const std::string key = std::to_string(program) + name;
        auto it = uniforms.find(key);
        if (it == uniforms.end()) {
            it = uniforms.emplace(key, glGetUniformLocation(program, name)).first;
        }
        return it->second;
    }

    GpuMesh* Upload(const MeshPtr& mesh) {
        GpuMesh& gpu = meshes[mesh.get()];
        if (gpu.vao != 0 && !gpu.mesh.expired() && gpu.version == mesh->Version()) {
            return gpu.valid ? &gpu : nullptr;
        }
        if (gpu.vao == 0) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vertexBuffer);
            glGenBuffers(1, &gpu.indexBuffer);
        }
        gpu.mesh = mesh;
        gpu.version = mesh->Version();
        gpu.valid = mesh->IsValid();
        gpu.ranges.clear();
        if (!gpu.valid) {
            engine->GetLog().Error("A mesh with mismatched arrays or bad indices is not drawn");
            return nullptr;
        }
        const std::size_t count = mesh->Vertices().size();
        std::vector<float> interleaved;
        interleaved.reserve(count * 8);
        for (std::size_t i = 0; i < count; ++i) {
            const glm::vec3& p = mesh->Vertices()[i];
            const glm::vec3& n = mesh->Normals()[i];
            const glm::vec2& t = mesh->UV()[i];
            interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y});
        }
        std::vector<std::int32_t> indices;
        for (const auto& list : mesh->AllTriangles()) {
            gpu.ranges.emplace_back(static_cast<GLsizei>(indices.size()), static_cast<GLsizei>(list.size()));
            indices.insert(indices.end(), list.begin(), list.end());
        }
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::int32_t)),
                     indices.data(), GL_STATIC_DRAW);
        constexpr GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(6 * sizeof(float)));
        glBindVertexArray(0);
        return &gpu;
    }

    GLuint Texture(const ImagePtr& image) {
        GpuTexture& gpu = textures[image.get()];
        if (gpu.texture != 0 && !gpu.image.expired() && gpu.version == image->Version()) {
            return gpu.texture;
        }
        if (gpu.texture == 0) {
            glGenTextures(1, &gpu.texture);
        }
        gpu.image = image;
        gpu.version = image->Version();
        glBindTexture(GL_TEXTURE_2D, gpu.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Row 0 (the image's top) lands at t = 0: interface v0 = 0 is the top of the picture.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image->Pixels());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return gpu.texture;
    }

    // A picture's pixels, loaded once; a picture that cannot be read is reported once and drawn plain.
    ImagePtr PictureImage(const Picture& picture) {
        auto it = pictures.find(picture.path);
        if (it != pictures.end()) {
            return it->second ? it->second : white;
        }
        std::shared_ptr<Image> image;
        auto file = engine->GetResources().FindFile(picture.path, ".png");
        std::string error;
        if (!file) {
            error = file.Error().Message();
        } else {
            image = LoadImageFile(file.Value(), error);
        }
        if (!image) {
            engine->GetLog().Error("Cannot load picture \"" + picture.path + "\": " + error);
        }
        pictures.emplace(picture.path, image);
        return image ? image : white;
    }

    ImagePtr MaterialImage(const Material& material) {
        if (material.image) {
            return material.image;
        }
        if (!material.picture.Empty()) {
            return PictureImage(material.picture);
        }
        return white;
    }

    // Drops GPU copies of meshes and images nobody holds any more.
    void Collect() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.mesh.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vertexBuffer);
                glDeleteBuffers(1, &it->second.indexBuffer);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.image.expired()) {
                glDeleteTextures(1, &it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    void DrawQuads(const std::vector<QuadVertex>& vertices, const glm::mat4& transform, GLuint texture) {
        if (vertices.empty()) {
            return;
        }
        glUseProgram(quadProgram);
        glUniformMatrix4fv(Uniform(quadProgram, "uTransform"), 1, GL_FALSE, glm::value_ptr(transform));
        glUniform1i(Uniform(quadProgram, "uTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(quadVao);
        glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
        const std::size_t bytes = vertices.size() * sizeof(QuadVertex);
        if (bytes > quadBufferBytes) {
            quadBufferBytes = std::max(bytes, quadBufferBytes * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadBufferBytes), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        glBindVertexArray(0);
    }
};

GlRenderer::GlRenderer(Engine& engine, Window& window) : _impl(std::make_unique<Impl>()), _window(window) {
    Impl& r = *_impl;
    const bool gles = window.IsGles();
    r.engine = &engine;
    r.meshProgram = Link(detail::MeshVertexShader, detail::MeshFragmentShader, gles, _error);
    r.depthProgram = Link(detail::DepthVertexShader, detail::DepthFragmentShader, gles, _error);
    r.quadProgram = Link(detail::QuadVertexShader, detail::QuadFragmentShader, gles, _error);
    if (r.meshProgram == 0 || r.depthProgram == 0 || r.quadProgram == 0) {
        return;
    }

    glGenTextures(1, &r.shadowTexture);
    glBindTexture(GL_TEXTURE_2D, r.shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, ShadowMapSize, ShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering with comparison: each lookup is already a 2 x 2 percentage-closer filter.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &r.shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, r.shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, r.shadowTexture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        _error = "the shadow map framebuffer is incomplete";
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    glGenVertexArrays(1, &r.quadVao);
    glGenBuffers(1, &r.quadBuffer);
    glBindVertexArray(r.quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, r.quadBuffer);
    constexpr GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, r)));
    glBindVertexArray(0);

    auto white = std::make_shared<Image>(1, 1);
    std::memset(white->Pixels(), 255, 4);
    r.white = white;
    r.dot = MakeDot();
    _ok = true;
}

GlRenderer::~GlRenderer() {
    Impl& r = *_impl;
    for (auto& [mesh, gpu] : r.meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertexBuffer);
        glDeleteBuffers(1, &gpu.indexBuffer);
    }
    for (auto& [image, gpu] : r.textures) {
        glDeleteTextures(1, &gpu.texture);
    }
    glDeleteTextures(1, &r.shadowTexture);
    glDeleteFramebuffers(1, &r.shadowFramebuffer);
    glDeleteVertexArrays(1, &r.quadVao);
    glDeleteBuffers(1, &r.quadBuffer);
    glDeleteProgram(r.meshProgram);
    glDeleteProgram(r.depthProgram);
    glDeleteProgram(r.quadProgram);
}

void GlRenderer::DrawFrame(const RenderTarget& target, Scene& scene, const DrawList2D& interface,
                           Colour cover) {
    Impl& r = *_impl;
    _stats = {};
    r.Collect();

    const float aspect = static_cast<float>(target.width) / static_cast<float>(std::max(1, target.height));
    const Camera* camera = Camera::Main(scene);
    const Camera fallback;
    const Colour top = camera != nullptr ? camera->clearTop : fallback.clearTop;
    const Colour bottom = camera != nullptr ? camera->clearBottom : fallback.clearBottom;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, target.width, target.height);
    glDepthMask(GL_TRUE);
    glClearColor(bottom.r, bottom.g, bottom.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    {
        // The sky: the top colour at the top of the screen blending down to the bottom colour at
        // the horizon, and the bottom colour below it, where fog melts the ground into it.
        float horizon = -1.0f;
        if (camera != nullptr) {
            glm::vec3 flat = camera->Object().Rotation() * glm::vec3(0.0f, 0.0f, -1.0f);
            flat.y = 0.0f;
            if (glm::length(flat) > 1e-4f) {
                const glm::vec3 far =
                    camera->Object().Position() + glm::normalize(flat) * camera->farPlane * 0.9f;
                const glm::vec4 clip =
                    camera->ProjectionMatrix(aspect) * camera->ViewMatrix() * glm::vec4(far, 1.0f);
                horizon = std::clamp(clip.y / clip.w, -1.0f, 1.0f);
            }
        }
        auto band = [](std::vector<QuadVertex>& out, float y0, float y1, const Colour& c0, const Colour& c1) {
            const QuadVertex a{-1, y0, 0, 1, 0.5f, 0.5f, c0.r, c0.g, c0.b, 1};
            const QuadVertex b{1, y0, 0, 1, 0.5f, 0.5f, c0.r, c0.g, c0.b, 1};
            const QuadVertex c{1, y1, 0, 1, 0.5f, 0.5f, c1.r, c1.g, c1.b, 1};
            const QuadVertex d{-1, y1, 0, 1, 0.5f, 0.5f, c1.r, c1.g, c1.b, 1};
            out.insert(out.end(), {a, b, c, a, c, d});
        };
        std::vector<QuadVertex> sky;
        band(sky, horizon, 1.0f, bottom, top);
        band(sky, -1.0f, horizon, bottom, bottom);
        r.DrawQuads(sky, glm::mat4(1.0f), r.Texture(r.white));
    }

    if (camera != nullptr) {
        const glm::mat4 view = camera->ViewMatrix();
        const glm::mat4 projection = camera->ProjectionMatrix(aspect);
        const glm::mat4 viewProjection = projection * view;
        const glm::vec3 cameraPosition = camera->Object().Position();
        const glm::vec3 cameraForward = camera->Object().Rotation() * glm::vec3(0.0f, 0.0f, -1.0f);

        const SunLight* sun = scene.FindComponent<SunLight>();
        const SunLight defaultSun;
        const SunLight& light = sun != nullptr ? *sun : defaultSun;
        const glm::vec3 lightDirection =
            sun != nullptr ? glm::normalize(sun->Object().Rotation() * glm::vec3(0.0f, 0.0f, -1.0f))
                           : glm::normalize(glm::vec3(-0.3f, -1.0f, -0.4f));

        struct Item {
            const MeshRenderer* renderer;
            GpuMesh* gpu;
            glm::mat4 model;
            float distance;
        };
        std::vector<Item> opaque;
        std::vector<Item> transparent;
        for (MeshRenderer* renderer : scene.FindComponents<MeshRenderer>()) {
            const MeshFilter* filter = renderer->Object().GetComponent<MeshFilter>();
            if (filter == nullptr || !filter->SharedMesh()) {
                continue;
            }
            GpuMesh* gpu = r.Upload(filter->SharedMesh());
            if (gpu == nullptr) {
                continue;
            }
            const glm::mat4 model = renderer->Object().LocalToWorld();
            const glm::vec3 centre =
                glm::vec3(model * glm::vec4(filter->SharedMesh()->GetBounds().center, 1.0f));
            Item item{renderer, gpu, model, glm::length(centre - cameraPosition)};
            const bool anyTransparent =
                std::any_of(renderer->materials.begin(), renderer->materials.end(),
                            [](const MaterialPtr& m) { return m && (m->transparent || m->colour.a < 1.0f); });
            (anyTransparent ? transparent : opaque).push_back(item);
        }

        // The shadow map covers a square of the world around the point the camera looks at.
        const float range = std::max(1.0f, light.shadowRange);
        glm::vec3 focus = cameraPosition + cameraForward * range * 0.8f;
        const glm::vec3 up = std::abs(lightDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::mat4 lightView = glm::lookAt(focus - lightDirection * range * 2.0f, focus, up);
        // Snapping the focus to whole texels keeps shadow edges still while the camera moves.
        const float texelWorld = 2.0f * range / ShadowMapSize;
        glm::vec4 origin = lightView * glm::vec4(0, 0, 0, 1);
        const glm::vec2 snapped = glm::round(glm::vec2(origin) / texelWorld) * texelWorld;
        lightView = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(origin), 0.0f)) * lightView;
        const glm::mat4 lightViewProjection =
            glm::ortho(-range, range, -range, range, 0.1f, range * 4.0f) * lightView;

        glBindFramebuffer(GL_FRAMEBUFFER, r.shadowFramebuffer);
        glViewport(0, 0, ShadowMapSize, ShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // No culling: thin and open meshes (a sliced piece, a plane) still cast.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(r.depthProgram);
        glUniformMatrix4fv(r.Uniform(r.depthProgram, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(lightViewProjection));
        for (const Item& item : opaque) {
            if (!item.renderer->castShadows) {
                continue;
            }
            ++_stats.shadowCasters;
            glUniformMatrix4fv(r.Uniform(r.depthProgram, "uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
            glBindVertexArray(item.gpu->vao);
            for (const auto& [first, count] : item.gpu->ranges) {
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * 4));
            }
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, target.width, target.height);

        const GLuint program = r.meshProgram;
        glUseProgram(program);
        glUniformMatrix4fv(r.Uniform(program, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniformMatrix4fv(r.Uniform(program, "uLightViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(lightViewProjection));
        glUniform3fv(r.Uniform(program, "uLightDirection"), 1, glm::value_ptr(lightDirection));
        const glm::vec3 sunColour = Rgb(light.colour) * light.intensity;
        glUniform3fv(r.Uniform(program, "uSunColour"), 1, glm::value_ptr(sunColour));
        const glm::vec3 sky = Rgb(light.ambientSky);
        const glm::vec3 ground = Rgb(light.ambientGround);
        glUniform3fv(r.Uniform(program, "uAmbientSky"), 1, glm::value_ptr(sky));
        glUniform3fv(r.Uniform(program, "uAmbientGround"), 1, glm::value_ptr(ground));
        glUniform1f(r.Uniform(program, "uShadowStrength"), std::clamp(light.shadowStrength, 0.0f, 1.0f));
        glUniform1f(r.Uniform(program, "uShadowTexel"), 1.0f / ShadowMapSize);
        glUniform3fv(r.Uniform(program, "uCameraPosition"), 1, glm::value_ptr(cameraPosition));
        // Far things melt into the sky's horizon colour.
        const glm::vec3 fog = Rgb(bottom);
        glUniform3fv(r.Uniform(program, "uFogColour"), 1, glm::value_ptr(fog));
        glUniform1f(r.Uniform(program, "uFogStart"), camera->farPlane * 0.15f);
        glUniform1f(r.Uniform(program, "uFogEnd"), camera->farPlane * 0.8f);
        glUniform1i(r.Uniform(program, "uTexture"), 0);
        glUniform1i(r.Uniform(program, "uShadowMap"), 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, r.shadowTexture);

        const MaterialPtr defaultMaterial = std::make_shared<Material>();
        auto drawItem = [&](const Item& item) {
            ++_stats.meshesDrawn;
            glUniformMatrix4fv(r.Uniform(program, "uModel"), 1, GL_FALSE, glm::value_ptr(item.model));
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
            glUniformMatrix3fv(r.Uniform(program, "uNormalMatrix"), 1, GL_FALSE,
                               glm::value_ptr(normalMatrix));
            glBindVertexArray(item.gpu->vao);
            const auto& materials = item.renderer->materials;
            for (std::size_t k = 0; k < item.gpu->ranges.size(); ++k) {
                const MaterialPtr& chosen =
                    materials.empty() ? defaultMaterial : materials[std::min(k, materials.size() - 1)];
                const Material& material = chosen ? *chosen : *defaultMaterial;
                glUniform4f(r.Uniform(program, "uColour"), material.colour.r, material.colour.g,
                            material.colour.b, material.colour.a);
                glUniform1i(r.Uniform(program, "uUnlit"), material.unlit ? 1 : 0);
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, r.Texture(r.MaterialImage(material)));
                const auto& [first, count] = item.gpu->ranges[k];
                glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * 4));
            }
        };

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CCW);
        for (const Item& item : opaque) {
            drawItem(item);
        }
        // Transparent surfaces: back to front, both sides, over what is already drawn.
        std::sort(transparent.begin(), transparent.end(),
                  [](const Item& a, const Item& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item& item : transparent) {
            drawItem(item);
        }

        // Particles: camera-facing quads, built on the CPU in clip space.
        glDisable(GL_CULL_FACE);
        const glm::vec3 right(view[0][0], view[1][0], view[2][0]);
        const glm::vec3 upward(view[0][1], view[1][1], view[2][1]);
        std::unordered_map<const Image*, std::pair<ImagePtr, std::vector<QuadVertex>>> batches;
        for (const ParticleEffect* effect : scene.FindComponents<ParticleEffect>()) {
            const ImagePtr image = effect->settings.image ? effect->settings.image : ImagePtr(r.dot);
            auto& batch = batches[image.get()];
            batch.first = image;
            for (const ParticleEffect::Particle& p : effect->Particles()) {
                ++_stats.particles;
                const Colour c = effect->ColourOf(p);
                const float half = effect->SizeOf(p) * 0.5f;
                const glm::vec3 corners[4] = {
                    p.position + (-right - upward) * half, p.position + (right - upward) * half,
                    p.position + (right + upward) * half, p.position + (-right + upward) * half};
                const glm::vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
                for (int index : {0, 1, 2, 0, 2, 3}) {
                    const glm::vec4 clip = viewProjection * glm::vec4(corners[index], 1.0f);
                    batch.second.push_back(
                        {clip.x, clip.y, clip.z, clip.w, uvs[index].x, uvs[index].y, c.r, c.g, c.b, c.a});
                }
            }
        }
        for (auto& [key, batch] : batches) {
            r.DrawQuads(batch.second, glm::mat4(1.0f), r.Texture(batch.first));
        }
        glDepthMask(GL_TRUE);
    }

    // The interface, in window points scaled to pixels, then the fader's cover over everything.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float scale = target.pixelScale > 0.0f ? target.pixelScale : 1.0f;
    const glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(target.width) / scale,
                                        static_cast<float>(target.height) / scale, 0.0f, -1.0f, 1.0f);
    std::vector<Quad2D> quads = interface.quads;
    if (cover.a > 0.0f) {
        Quad2D full;
        full.x = -1.0f;
        full.y = -1.0f;
        full.width = static_cast<float>(target.width) / scale + 2.0f;
        full.height = static_cast<float>(target.height) / scale + 2.0f;
        full.colour = cover;
        quads.push_back(full);
    }
    _stats.quads2D = static_cast<int>(quads.size());
    // Consecutive quads with the same picture go in one draw call; order is kept.
    std::size_t start = 0;
    while (start < quads.size()) {
        const Image* image = quads[start].image.get();
        std::size_t end = start;
        r.quadVertices.clear();
        while (end < quads.size() && quads[end].image.get() == image) {
            const Quad2D& q = quads[end];
            const float cx = q.x + q.width * 0.5f;
            const float cy = q.y + q.height * 0.5f;
            const float angle = glm::radians(q.rotationDegrees);
            const float cs = std::cos(angle);
            const float sn = std::sin(angle);
            const glm::vec2 offsets[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
            const glm::vec2 uvs[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
            for (int index : {0, 1, 2, 0, 2, 3}) {
                const float ox = offsets[index].x * q.width;
                const float oy = offsets[index].y * q.height;
                r.quadVertices.push_back({cx + ox * cs - oy * sn, cy + ox * sn + oy * cs, 0.0f, 1.0f,
                                          uvs[index].x, uvs[index].y, q.colour.r, q.colour.g, q.colour.b,
                                          q.colour.a});
            }
            ++end;
        }
        r.DrawQuads(r.quadVertices, screen,
                    r.Texture(quads[start].image ? quads[start].image : ImagePtr(r.white)));
        start = end;
    }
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
    _drawRequested = false;
    RenderTarget target;
    int windowWidth = 0;
    int windowHeight = 0;
    _window.DrawableSize(target.width, target.height);
    _window.WindowSize(windowWidth, windowHeight);
    target.pixelScale =
        windowWidth > 0 ? static_cast<float>(target.width) / static_cast<float>(windowWidth) : 1.0f;
    DrawFrame(target, scene, interface, cover);
    if (!_captures.empty()) {
        const Image image = ReadPixels(target);
        auto captures = std::move(_captures);
        _captures.clear();
        for (auto& capture : captures) {
            capture(image);
        }
    }
    _window.SwapBuffers();
    if (_finishEachFrame) {
        glFinish();
    }
    _framesDrawn++;
}

} // namespace engine
