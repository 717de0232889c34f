/*
 * Clears the window's colour and depth and shows the result, ignoring the scene, interface and
 * cover.
 */
#include "engine/render/ClearRenderer.h"

#include "engine/platform/Window.h"
#include "engine/render/GlApi.h"

namespace engine {

void ClearRenderer::Render(Scene&, const DrawList2D&, Colour) {
    int width = 0;
    int height = 0;
    _window.DrawableSize(width, height);
    glViewport(0, 0, width, height);
    glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    _window.SwapBuffers();
    // Blocks until the GPU is done, so a caller's timing includes its work.
    glFinish();
}

} // namespace engine
