#pragma once

namespace engine {

// What the program runs in: a desktop process, or a page in a browser (WebAssembly), where the
// page drives the frames, keeps the save data and shows the console.
enum class Host { Desktop, Browser };

#ifdef __EMSCRIPTEN__
inline constexpr Host CurrentHost = Host::Browser;
#else
inline constexpr Host CurrentHost = Host::Desktop;
#endif

} // namespace engine
