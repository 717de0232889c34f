/*
 * Records the vertex layout once in a vertex array, so that each later fill only binds and
 * uploads; Create must run first.
 */
#include "engine/render/QuadStream.h"

#include <cstddef>

namespace engine {

void QuadStream::Create() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &buffer);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    constexpr GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    // Takes its source from the buffer bound just above, so that bind must come first.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, r)));
    glBindVertexArray(0);
}

void QuadStream::Destroy() {
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &buffer);
}

void QuadStream::Fill(const std::vector<QuadVertex>& vertices) {
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Replaces the whole store, so draws already issued keep their old data; 6 vertices of ten
    // 4-byte floats take 240 bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)),
                 vertices.data(), GL_STREAM_DRAW);
}

} // namespace engine
