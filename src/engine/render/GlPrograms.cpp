/*
 * Compiles and links the GLSL programs and sends draw state to them as uniforms. Each Build goes
 * through Link, then looks up uniform locations, which hold only for that one linked program. The
 * Set methods write to whichever program is current, so glUseProgram with this id comes first.
 * What SetView writes stays in the program, so one call serves many SetPlace and SetMaterial
 * calls.
 */
#include "engine/render/GlPrograms.h"

#include "engine/render/Shaders.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

namespace engine {

namespace {

GLuint Compile(GLenum kind, const char* source, bool gles, const char* defines, std::string& error) {
    // GLSL ES gives sampler2DShadow no default precision, nor float in fragment shaders, so the ES
    // header sets both.
    const char* header = gles ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n"
                              : "#version 330 core\n";
    // GL joins the parts with nothing between them: #version has to come first, and each define
    // must end in its own newline or it would run into the source.
    const char* parts[3] = {header, defines, source};
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        // A longer log is cut to fit, still null-terminated.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error += std::string("shader compile failed: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, bool gles, const char* defines, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, gles, defines, error);
    // Compiled even when the vertex stage failed, so error collects the logs of both.
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, gles, defines, error);
    if (vs == 0 || fs == 0) {
        // The one that did compile goes too (deleting 0 does nothing).
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Still attached, the shaders are only marked for deletion and go with the program, so neither
    // outcome below has to free them.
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

} // namespace

bool MeshProgram::Build(bool gles, const char* defines, std::string& error) {
    id = Link(detail::MeshVertexShader, detail::MeshFragmentShader, gles, defines, error);
    if (id == 0) {
        return false;
    }
    // A uniform that is not active in this variant gives -1, which glUniform calls silently
    // ignore, so the setters need no check per variant.
    const auto at = [this](const char* name) { return glGetUniformLocation(id, name); };
    model = at("uModel");
    normalMatrix = at("uNormalMatrix");
    viewProjection = at("uViewProjection");
    lightViewProjection = at("uLightViewProjection");
    lightDirection = at("uLightDirection");
    sunColour = at("uSunColour");
    ambientSky = at("uAmbientSky");
    ambientGround = at("uAmbientGround");
    shadowStrength = at("uShadowStrength");
    shadowTexel = at("uShadowTexel");
    cameraPosition = at("uCameraPosition");
    fogColour = at("uFogColour");
    fogStart = at("uFogStart");
    fogEnd = at("uFogEnd");
    colour = at("uColour");
    unlit = at("uUnlit");
    // Sampler units are stored in the program, so setting them once is enough. This changes the
    // current program: a caller that builds in mid-pass must select its own again.
    glUseProgram(id);
    glUniform1i(at("uTexture"), 0);
    glUniform1i(at("uShadowMap"), 1);
    return true;
}

void MeshProgram::SetView(const ViewDrawState& view) const {
    glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniformMatrix4fv(lightViewProjection, 1, GL_FALSE, glm::value_ptr(view.lightViewProjection));
    glUniform3fv(lightDirection, 1, glm::value_ptr(view.lightDirection));
    glUniform3fv(sunColour, 1, glm::value_ptr(view.sunColour));
    glUniform3fv(ambientSky, 1, glm::value_ptr(view.ambientSky));
    glUniform3fv(ambientGround, 1, glm::value_ptr(view.ambientGround));
    glUniform1f(shadowStrength, view.shadowStrength);
    glUniform1f(shadowTexel, view.shadowTexel);
    glUniform3fv(cameraPosition, 1, glm::value_ptr(view.cameraPosition));
    glUniform3fv(fogColour, 1, glm::value_ptr(view.fogColour));
    glUniform1f(fogStart, view.fogStart);
    glUniform1f(fogEnd, view.fogEnd);
}

void MeshProgram::SetPlace(const glm::mat4& place) const {
    // The inverse transpose keeps normals perpendicular under uneven scale. With x scaled by 2,
    // the tangent (1,-1,0) becomes (2,-1,0) and the normal (1,1,0) becomes (0.5,1,0): their dot
    // product stays 0. A scale of zero on an axis has no inverse.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(place)));
    glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(place));
    glUniformMatrix3fv(normalMatrix, 1, GL_FALSE, glm::value_ptr(normals));
}

void MeshProgram::SetMaterial(const MaterialDrawState& material) const {
    glUniform4f(colour, material.colour.r, material.colour.g, material.colour.b, material.colour.a);
    glUniform1i(unlit, material.unlit);
}

bool QuadProgram::Build(bool gles, const char* defines, std::string& error) {
    id = Link(detail::QuadVertexShader, detail::QuadFragmentShader, gles, defines, error);
    if (id == 0) {
        return false;
    }
    transform = glGetUniformLocation(id, "uTransform");
    glUseProgram(id);
    glUniform1i(glGetUniformLocation(id, "uTexture"), 0);
    return true;
}

bool DepthProgram::Build(bool gles, std::string& error) {
    // The defines are empty rather than null because Compile always hands GL three strings. No
    // sampler is set, so the current program is left alone.
    id = Link(detail::DepthVertexShader, detail::DepthFragmentShader, gles, "", error);
    if (id == 0) {
        return false;
    }
    model = glGetUniformLocation(id, "uModel");
    viewProjection = glGetUniformLocation(id, "uViewProjection");
    return true;
}

} // namespace engine
