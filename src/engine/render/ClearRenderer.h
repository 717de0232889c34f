#pragma once

#include "engine/render/Renderer.h"

namespace engine {

class Window;

// Draws nothing but a clear, swaps and waits for the GPU: the cheapest frame the window can show,
// the anchor that frame benchmarks divide by. The window must outlive it.
class ClearRenderer final : public Renderer {
public:
    explicit ClearRenderer(Window& window) : _window(window) {}

    bool WantsFrame() override { return true; }
    void Render(Scene& scene, const DrawList2D& interface, Colour cover) override;

private:
    Window& _window;
};

} // namespace engine
