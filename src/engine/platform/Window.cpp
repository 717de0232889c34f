/*
 * Opens an SDL window with a GL context and turns SDL's event queue into the engine's
 * PlatformEvents. The constructor starts video, opens the window and creates the context in that
 * order, and stops at the first that fails, leaving _ok false and the reason in _error. After
 * that, PumpEvents drains the queue, keeps the quit, pause and fullscreen flags up to date and
 * reports the window's sizes. SyncTextInput follows the field that wants typing, and so decides
 * whether a paste key also arrives as text. Sizes come in two units, window points and drawable
 * pixels, and their ratio is passed on as the scale.
 */
#include "engine/platform/Window.h"

#include "engine/input/Input.h"
#include "engine/platform/Host.h"
#include "engine/platform/PngFile.h"
#include "engine/platform/WindowFit.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include "engine/platform/web/BrowserPage.h"
#endif

namespace engine {

// Both start null and are filled in this order, so the destructor can tell how far the constructor
// got.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {

Key ToKey(SDL_Keycode code) {
    if (code >= SDLK_0 && code <= SDLK_9) {
        // Digits map by their distance from SDLK_0, so Key's digits must stay consecutive from
        // Num0: SDLK_3 gives Num0 + 3.
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    }
    switch (code) {
    case SDLK_KP_ENTER:
    case SDLK_RETURN:
        return Key::Return;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_DELETE:
        return Key::Delete;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_HOME:
        return Key::Home;
    case SDLK_END:
        return Key::End;
    case SDLK_F11:
        return Key::F11;
    case SDLK_AC_BACK:
        return Key::Back;
    case SDLK_r:
        return Key::R;
    case SDLK_d:
        return Key::D;
    case SDLK_s:
        return Key::S;
    default:
        return Key::Other;
    }
}

// Desktop GL 3.3 core first; phones and some drivers only offer GLES 3.0.
SDL_GLContext CreateContext(SDL_Window* window, bool& gles, bool glesOnly) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    // SDL reads the attributes when it creates a context, so each attempt sets its own first. With
    // glesOnly this one is skipped.
    if (SDL_GLContext context = glesOnly ? nullptr : SDL_GL_CreateContext(window); context != nullptr) {
        gles = false;
        return context;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // Set before the attempt, so it is true even when the result is null; only the returned
    // context tells success.
    gles = true;
    return SDL_GL_CreateContext(window);
}

// Fits the window and its frame into the usable area of its screen, centred there.
void FitToScreen(SDL_Window* window, glm::ivec2 wanted) {
    const int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect usable{};
    // Without a known screen the window keeps the size and place it was created with.
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
        return;
    }
    ScreenRoom room;
    room.usable = {usable.w, usable.h};
    // SDL fills the borders in the order top, left, bottom, right, while ScreenRoom lists right
    // before bottom.
    if (SDL_GetWindowBordersSize(window, &room.frameTop, &room.frameLeft, &room.frameBottom,
                                 &room.frameRight) != 0) {
        // Not known before the window manager has framed the window: leave room for a title bar.
        constexpr int TypicalTitleBar = 40;
        room = ScreenRoom{room.usable, TypicalTitleBar, 0, 0, 0};
    }
    // A wanted 540 x 960 in a usable 1440 x 760 with a 40-point title bar has 720 points of height
    // left: the scale is 0.75 and the size 405 x 720.
    const glm::ivec2 size = FitWindow(wanted, room);
    if (size != wanted) {
        SDL_SetWindowSize(window, size.x, size.y);
    }
    const int outerWidth = size.x + room.frameLeft + room.frameRight;
    const int outerHeight = size.y + room.frameTop + room.frameBottom;
    // SDL places the window's inside, not its frame, so the left and top borders are added. With
    // the numbers above, x is usable.x + 517 and y is usable.y + 40. The max keeps the frame's top
    // left corner on the screen when the minimum size outgrows the room.
    SDL_SetWindowPosition(window, usable.x + std::max(0, (usable.w - outerWidth) / 2) + room.frameLeft,
                          usable.y + std::max(0, (usable.h - outerHeight) / 2) + room.frameTop);
}

} // namespace

Window::Window(const WindowSettings& settings) : _impl(std::make_unique<Impl>()) {
    // The window's class (X11) and app id (Wayland) match the desktop entry, so the desktop
    // shows the entry's name and icon for it; a player's own setting wins.
    setenv("SDL_VIDEO_X11_WMCLASS", "brainfall", 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", "studio.brainfall.Brainfall", 0);
    SDL_SetHint(SDL_HINT_APP_NAME, settings.title.c_str());
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0"); // a touch is reported once, as a finger
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        _error = std::string("cannot start SDL video: ") + SDL_GetError();
        return;
    }
    // SDL chooses the window's pixel format from these, so they are set before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    _impl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     settings.width, settings.height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (_impl->window == nullptr) {
        _error = std::string("cannot open the window: ") + SDL_GetError();
        return;
    }
    if (settings.fitToScreen) {
        FitToScreen(_impl->window, {settings.width, settings.height});
    }
    // A browser's canvas speaks WebGL2, which is GLES 3.0.
    const bool glesOnly = settings.gles || CurrentHost == Host::Browser;
    // SDL also makes the new context current on this thread, which setting the swap interval below
    // needs.
    _impl->context = CreateContext(_impl->window, _gles, glesOnly);
    if (_impl->context == nullptr) {
        _error = std::string("cannot create a GL 3.3 or GLES 3.0 context: ") + SDL_GetError();
        return;
    }
    if constexpr (CurrentHost == Host::Desktop) {
        // The page's animation frames pace a browser's frames.
        SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    }
    // Text input starts out active; the first SyncTextInput with no field wanting it stops it.
    SDL_StartTextInput();
    _ok = true;
}

Window::~Window() {
    if (_impl->context != nullptr) {
        SDL_GL_DeleteContext(_impl->context);
    }
    if (_impl->window != nullptr) {
        SDL_DestroyWindow(_impl->window);
    }
    // SDL video stays up until the process ends: shutting it down unloads the GL driver, which
    // strands the driver's own allocations, and a later window would only load it again.
}

void Window::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(_impl->window, &width, &height);
}

void Window::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_impl->window, &width, &height);
}

RenderTarget Window::FrameSize() const {
    RenderTarget target;
    int windowWidth = 0;
    int windowHeight = 0;
    DrawableSize(target.width, target.height);
    WindowSize(windowWidth, windowHeight);
    // Pixels per window point: a drawable 1080 wide on a window 540 wide gives 2. A zero width
    // falls back to 1 rather than dividing by it.
    target.pixelScale =
        windowWidth > 0 ? static_cast<float>(target.width) / static_cast<float>(windowWidth) : 1.0f;
    return target;
}

void Window::ToggleFullscreen() {
    _fullscreen = !_fullscreen;
    SDL_SetWindowFullscreen(_impl->window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::SetIcon(const std::string& pngPath, std::string& error) {
    std::string fault;
    // The icon surface borrows this image's pixels, so the image must outlive it, as it does until
    // the function returns.
    const std::shared_ptr<Image> image = LoadImageFile(pngPath, fault);
    // SDL copies the pixels it is lent for the icon.
    SDL_Surface* icon =
        image == nullptr
            ? nullptr
            : SDL_CreateRGBSurfaceWithFormatFrom(image->Pixels(), image->Width(), image->Height(), 32,
                                                 image->Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon == nullptr) {
        error = "cannot read the window icon " + pngPath + ": " + (image == nullptr ? fault : SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(_impl->window, icon);
    SDL_FreeSurface(icon);
    return true;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(_impl->window);
}

namespace {

// Ctrl+V (Cmd+V on a Mac keyboard) and Shift+Insert.
bool IsPaste(const SDL_Keysym& key) {
    return (key.sym == SDLK_v && (key.mod & (KMOD_CTRL | KMOD_GUI)) != 0) ||
           (key.sym == SDLK_INSERT && (key.mod & KMOD_SHIFT) != 0) || key.sym == SDLK_PASTE;
}

} // namespace

// An SDL event becomes at most one PlatformEvent, except a paste, which can become two. In the
// switch, break leads to the push at the loop's end, while continue drops the event or skips a
// push already made.
void Window::PumpEvents(PlatformEvents& events) {
    events.Clear();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        PlatformEvent out;
        switch (e.type) {
        case SDL_QUIT:
            // Stays set once raised, so QuitRequested still answers true after events is cleared.
            _quit = true;
            out.type = PlatformEventType::Quit;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // A mouse event SDL made up from a touch is dropped, since the finger events already
            // report that touch.
            if (e.button.which == SDL_TOUCH_MOUSEID) {
                continue;
            }
            out.type =
                e.type == SDL_MOUSEBUTTONDOWN ? PlatformEventType::MouseDown : PlatformEventType::MouseUp;
            out.x = static_cast<float>(e.button.x);
            out.y = static_cast<float>(e.button.y);
            out.button = e.button.button;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) {
                continue;
            }
            out.type = PlatformEventType::MouseMotion;
            out.x = static_cast<float>(e.motion.x);
            out.y = static_cast<float>(e.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            out.type = e.type == SDL_FINGERDOWN ? PlatformEventType::FingerDown
                       : e.type == SDL_FINGERUP ? PlatformEventType::FingerUp
                                                : PlatformEventType::FingerMotion;
            // SDL gives finger positions as fractions of the window, 0 to 1, unlike the window
            // points of the mouse cases.
            out.x = e.tfinger.x;
            out.y = e.tfinger.y;
            out.fingerId = static_cast<long long>(e.tfinger.fingerId);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = e.type == SDL_KEYDOWN ? PlatformEventType::KeyDown : PlatformEventType::KeyUp;
            out.key = ToKey(e.key.keysym.sym);
            // ToKey has no case for A, so a plain A stays Key::Other and only the chord becomes
            // SelectAll.
            if (e.key.keysym.sym == SDLK_a && (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0) {
                out.key = Key::SelectAll;
            }
            out.keycode = e.key.keysym.sym;
            out.repeat = e.key.repeat != 0;
            // Holding the key sends repeats, which would flip the mode back and forth. The key
            // event itself is still pushed.
            if (out.type == PlatformEventType::KeyDown && out.key == Key::F11 && !out.repeat) {
                ToggleFullscreen();
            }
            if (out.type == PlatformEventType::KeyDown && SDL_IsTextInputActive() == SDL_TRUE &&
                IsPaste(e.key.keysym)) {
                // A desktop's paste arrives as typing, as a phone's keyboard delivers it; the
                // field keeps what a name may hold of it.
                events.Push(std::move(out));
                // The key goes out before its text. SDL hands over a copy that must be released
                // with SDL_free, once out.text has taken its own.
                if (char* clipboard = SDL_GetClipboardText(); clipboard != nullptr) {
                    out = PlatformEvent{};
                    out.type = PlatformEventType::TextInput;
                    out.text = clipboard;
                    SDL_free(clipboard);
                    if (!out.text.empty()) {
                        events.Push(std::move(out));
                    }
                }
                continue;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // A phone's app switcher or home key: the game goes on only after it returns.
            out.type = PlatformEventType::FocusLost;
            break;
        case SDL_TEXTINPUT:
            out.type = PlatformEventType::TextInput;
            out.text = e.text.text;
            break;
        case SDL_TEXTEDITING:
            out.type = PlatformEventType::TextEditing;
            out.text = e.edit.text;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                // This event also follows size changes made by the program, such as FitToScreen's
                // or fullscreen's, not only the user's dragging.
                out.type = PlatformEventType::WindowResized;
                out.width = e.window.data1;
                out.height = e.window.data2;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                _paused = true;
                out.type = PlatformEventType::WindowMinimised;
                break;
            case SDL_WINDOWEVENT_RESTORED:
                _paused = false;
                out.type = PlatformEventType::WindowRestored;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.type = PlatformEventType::FocusLost;
                break;
#ifdef __EMSCRIPTEN__
            // A page's tab in the background, or a phone's browser sent behind another app.
            case SDL_WINDOWEVENT_HIDDEN:
                _paused = true;
                out.type = PlatformEventType::WindowMinimised;
                break;
            case SDL_WINDOWEVENT_SHOWN:
                _paused = false;
                out.type = PlatformEventType::WindowRestored;
                break;
#endif
            default:
                continue;
            }
            break;
        default:
            continue;
        }
        events.Push(std::move(out));
    }
    int w = 0, h = 0, pw = 0, ph = 0;
    // Read after the queue is drained, so a resize handled in this batch is already in the
    // numbers.
    WindowSize(w, h);
    DrawableSize(pw, ph);
    events.SetWindow(w, h, w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f);
}

void Window::SyncTextInput(const Input& input) {
    const bool active = SDL_IsTextInputActive() == SDL_TRUE;
    if (input.TextInputWanted()) {
        // SDL wants the field's rect in top-left window units.
        const glm::ivec2 size = input.WindowSize();
        // The game's y runs upward from the bottom, so the field's top edge is flipped: in a
        // window 960 high, a field at y 100 and 40 tall gets 960 - 140 = 820.
        SDL_Rect rect{static_cast<int>(input.TextInputRectMin().x),
                      size.y - static_cast<int>(input.TextInputRectMin().y + input.TextInputRectSize().y),
                      static_cast<int>(input.TextInputRectSize().x),
                      static_cast<int>(input.TextInputRectSize().y)};
        // Sent on each call, since the field may move while input stays active; only the start
        // depends on active.
        SDL_SetTextInputRect(&rect);
        if (!active) {
            SDL_StartTextInput();
        }
#ifdef __EMSCRIPTEN__
        browser::SyncPageTextField(true, rect.x, rect.y, rect.w, rect.h);
#endif
    } else if (active) {
        // Reached only while input is active, so further calls without a field do nothing.
        SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
        browser::SyncPageTextField(false, 0, 0, 0, 0);
#endif
    }
}

} // namespace engine
