#pragma once

#include "engine/platform/Platform.h"
#include "engine/render/FrameTarget.h"

#include <memory>
#include <string>

namespace engine {

struct WindowSettings {
    std::string title = "Brainfall";
    int width = 540; // window points
    int height = 960;
    bool vsync = true;
    // Ask for GLES 3.0 straight away, as a phone would (tests use it to check the shaders).
    bool gles = false;
    // Shrink the window, keeping its shape, until it and its frame fit the usable area of the
    // screen it opens on, and centre it there (a 540 x 960 window is taller than a laptop's screen).
    bool fitToScreen = false;
};

// The game's window and its OpenGL 3.3 core context (GLES 3.0 where only that exists): the
// engine's platform on SDL, and the renderer's frame target. With SDL_VIDEODRIVER=offscreen the
// same code runs without a display.
class Window final : public Platform, public FrameTarget {
public:
    // Opens the window; on failure Ok() is false and Error() says why.
    explicit Window(const WindowSettings& settings);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Ok() const { return _ok; }
    const std::string& Error() const { return _error; }
    // True when the context speaks GLES rather than desktop GL.
    bool IsGles() const override { return _gles; }

    // Window size in points (what mouse positions count) and drawable size in pixels (what the
    // GL framebuffer has; larger on high-DPI screens).
    void WindowSize(int& width, int& height) const;
    void DrawableSize(int& width, int& height) const;

    // Minimised: the game's frames should not advance and audio should be silent.
    bool Paused() const override { return _paused; }
    bool QuitRequested() const override { return _quit; }

    // Reads every pending SDL event into events (cleared first); F11 toggles fullscreen here.
    void PumpEvents(PlatformEvents& events) override;
    // Starts or stops SDL text input, and places the input method's window beside the field.
    void SyncTextInput(const Input& input) override;
    void ToggleFullscreen();
    bool Fullscreen() const { return _fullscreen; }
    // Shows the picture (a PNG) as the window's icon, in the task bar and the window switcher;
    // false with a reason when it cannot be read.
    bool SetIcon(const std::string& pngPath, std::string& error);
    void SwapBuffers();

    // The drawable's pixels and the pixels per window point; presenting swaps the buffers.
    RenderTarget FrameSize() const override;
    void Present() override { SwapBuffers(); }

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _ok = false;
    bool _gles = false;
    bool _paused = false;
    bool _quit = false;
    bool _fullscreen = false;
    std::string _error;
};

} // namespace engine
