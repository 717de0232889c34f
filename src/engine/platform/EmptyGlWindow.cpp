// The plainest SDL + GL program: the anchor the benchmarks measure the game against. It links SDL
// alone (GL comes through SDL's loader) and none of the game's code, and opens its window as the
// game does (540 x 960, double-buffered, a 24-bit depth buffer, GL 3.3 core, no vsync).
//
//   empty_gl_window                      one empty frame (clear, swap, finish), then exit: the
//                                        launch and memory anchor
//   empty_gl_window --frames N [--warmup W]
//                                        W frames untimed (30 by default), then N timed frames,
//                                        each frame's milliseconds on a line of its own: the frame
//                                        anchor

#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

using ViewportFn = void(APIENTRY*)(GLint, GLint, GLsizei, GLsizei);
using ClearColorFn = void(APIENTRY*)(GLfloat, GLfloat, GLfloat, GLfloat);
using ClearFn = void(APIENTRY*)(GLbitfield);
using FinishFn = void(APIENTRY*)();

template <class Fn> Fn Load(const char* name) {
    return reinterpret_cast<Fn>(SDL_GL_GetProcAddress(name));
}

bool ParseCount(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && value >= 0 && value <= 1'000'000;
}

} // namespace

int main(int argc, char** argv) {
    long frames = 0;
    long warmup = 30;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        long* value = option == "--frames" ? &frames : option == "--warmup" ? &warmup : nullptr;
        if (value == nullptr || i + 1 >= argc || !ParseCount(argv[++i], *value)) {
            std::fprintf(stderr, "usage: empty_gl_window [--frames N [--warmup W]]\n");
            return 2;
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "empty_gl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_Window* window = SDL_CreateWindow("empty_gl_window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          540, 960, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "empty_gl_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetSwapInterval(0);
    const auto viewport = Load<ViewportFn>("glViewport");
    const auto clearColor = Load<ClearColorFn>("glClearColor");
    const auto clear = Load<ClearFn>("glClear");
    const auto finish = Load<FinishFn>("glFinish");
    if (viewport == nullptr || clearColor == nullptr || clear == nullptr || finish == nullptr) {
        std::fprintf(stderr, "empty_gl_window: the GL driver lacks a GL 1.0 entry point\n");
        return 1;
    }
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window, &width, &height);
    // As the game finishes a benchmarked frame: the swap, then a wait for the GPU.
    auto frame = [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        viewport(0, 0, width, height);
        clearColor(0.5f, 0.7f, 0.9f, 1.0f);
        clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        finish();
    };
    if (frames == 0) {
        frame();
    } else {
        for (long i = 0; i < warmup; ++i) {
            frame();
        }
        std::vector<double> ms;
        ms.reserve(static_cast<std::size_t>(frames));
        for (long i = 0; i < frames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            frame();
            ms.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        for (double value : ms) {
            std::printf("%.6f\n", value);
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fprintf(stderr, "empty_gl_window: cannot write the standard output\n");
        return 1;
    }
    return 0;
}
