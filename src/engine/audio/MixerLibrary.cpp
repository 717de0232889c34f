/*
 * Fills one table of SDL2_mixer function pointers per process and hands that same table to each
 * caller. Under Emscripten the pointers come straight from the linked functions; elsewhere the
 * shared library is opened at run time and searched by name. A single missing function fails the
 * whole load, so a caller that receives the table can use every entry.
 */
#include "engine/audio/MixerLibrary.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

namespace {

#ifdef __EMSCRIPTEN__

// Takes the same parameters as the desktop variant so that TryLoad can call either; this one has
// no failure to report.
bool Bind(MixerLibrary& mixer, std::string&) {
    mixer.OpenAudio = Mix_OpenAudio;
    mixer.CloseAudio = Mix_CloseAudio;
    mixer.QuerySpec = Mix_QuerySpec;
    mixer.AllocateChannels = Mix_AllocateChannels;
    mixer.LoadWAV_RW = Mix_LoadWAV_RW;
    mixer.FreeChunk = Mix_FreeChunk;
    mixer.PlayChannelTimed = Mix_PlayChannelTimed;
    mixer.HaltChannel = Mix_HaltChannel;
    mixer.ExpireChannel = Mix_ExpireChannel;
    mixer.Pause = Mix_Pause;
    mixer.Resume = Mix_Resume;
    mixer.Playing = Mix_Playing;
    mixer.Volume = Mix_Volume;
    mixer.GroupAvailable = Mix_GroupAvailable;
    return true;
}

#else

// The soname of the SDL2_mixer the build's headers belong to.
constexpr const char* LibraryName = "libSDL2_mixer-2.0.so.0";

// The pointer type is deduced from the table's field, and nothing checks it against the symbol
// found, so name and field must belong together.
template <typename Function>
bool Find(void* library, const char* name, Function& function, std::string& error) {
    void* symbol = dlsym(library, name);
    if (symbol == nullptr) {
        error = std::string(LibraryName) + " has no " + name;
        return false;
    }
    function = reinterpret_cast<Function>(symbol);
    return true;
}

bool Bind(MixerLibrary& mixer, std::string& error) {
    // Never closed: SDL's audio thread runs the library's code until the process ends.
    void* library = dlopen(LibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // dlerror clears its message when read, so it is called once and kept; it may also return
        // null, which must not reach a std::string.
        const char* reason = dlerror();
        error = reason != nullptr ? reason : std::string("cannot open ") + LibraryName;
        return false;
    }
    // The chain stops at the first missing function, which is the one the error names.
    return Find(library, "Mix_OpenAudio", mixer.OpenAudio, error) &&
           Find(library, "Mix_CloseAudio", mixer.CloseAudio, error) &&
           Find(library, "Mix_QuerySpec", mixer.QuerySpec, error) &&
           Find(library, "Mix_AllocateChannels", mixer.AllocateChannels, error) &&
           Find(library, "Mix_LoadWAV_RW", mixer.LoadWAV_RW, error) &&
           Find(library, "Mix_FreeChunk", mixer.FreeChunk, error) &&
           Find(library, "Mix_PlayChannelTimed", mixer.PlayChannelTimed, error) &&
           Find(library, "Mix_HaltChannel", mixer.HaltChannel, error) &&
           Find(library, "Mix_ExpireChannel", mixer.ExpireChannel, error) &&
           Find(library, "Mix_Pause", mixer.Pause, error) &&
           Find(library, "Mix_Resume", mixer.Resume, error) &&
           Find(library, "Mix_Playing", mixer.Playing, error) &&
           Find(library, "Mix_Volume", mixer.Volume, error) &&
           Find(library, "Mix_GroupAvailable", mixer.GroupAvailable, error);
}

#endif

} // namespace

const MixerLibrary* MixerLibrary::TryLoad(std::string& error) {
    static MixerLibrary s_mixer;
    static std::string s_error;
    // Runs on the first call only, after the two statics it fills. A failure is kept as well:
    // later calls return the stored reason without trying again.
    static const bool s_bound = Bind(s_mixer, s_error);
    if (!s_bound) {
        error = s_error;
        return nullptr;
    }
    return &s_mixer;
}

} // namespace engine
