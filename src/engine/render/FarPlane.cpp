/*
 * Uploads six fixed corners once and draws them as two triangles; Create must come before Draw, in
 * the same context.
 */
#include "engine/render/FarPlane.h"

namespace engine {

namespace {

// Both triangles run counter-clockwise, GL's default front face, so back-face culling keeps them.
constexpr float Corners[] = {-1, -1, 1, 1, -1, 1, 1, 1, 1, -1, -1, 1, 1, 1, 1, -1, 1, 1};
constexpr GLsizei CornerCount = 6;

} // namespace

void FarPlane::Create() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof Corners, Corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // Records the bound buffer in the vertex array, so Draw binds only the latter.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glBindVertexArray(0);
}

void FarPlane::Destroy() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &buffer);
}

void FarPlane::Draw() const {
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, CornerCount);
    glBindVertexArray(0);
}

} // namespace engine
