#pragma once

#include <SDL_mixer.h>
#include <string>

namespace engine {

// SDL2_mixer's functions that the mixer output calls. On the desktop the library (and its codec
// chain: some thirty more shared libraries) is opened only when a sound device is wanted, so a
// launch and a headless run never pay for loading it; the web build links it.
struct MixerLibrary {
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunkSize) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*QuerySpec)(int* frequency, Uint16* format, int* channels) = nullptr;
    int (*AllocateChannels)(int count) = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* source, int freeSource) = nullptr;
    void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
    int (*HaltChannel)(int channel) = nullptr;
    int (*ExpireChannel)(int channel, int ticks) = nullptr;
    void (*Pause)(int channel) = nullptr;
    void (*Resume)(int channel) = nullptr;
    int (*Playing)(int channel) = nullptr;
    int (*Volume)(int channel, int volume) = nullptr;
    int (*GroupAvailable)(int tag) = nullptr;

    // The library, opened on the first call and kept for the process; null and the reason in
    // error when it or one of its functions cannot be found.
    static const MixerLibrary* TryLoad(std::string& error);
};

} // namespace engine
