#include "engine/audio/MixerAudioOutput.h"

#include "engine/audio/AudioRecorder.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/audio/SoundFile.h"
#include "engine/audio/WavFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {

namespace {

constexpr int Frequency = 44100;
constexpr int OutputChannels = 2;
constexpr int BufferFrames = 1024;
constexpr int FirstChannelCount = 16;

// SDL_mixer keeps one device for the whole process.
bool s_mixerOpen = false;
// Set once the library is found; every mixer call comes after TryOpen succeeded.
const MixerLibrary* s_mixer = nullptr;

const MixerLibrary& Mixer() {
    return *s_mixer;
}

// SDL_mixer marks a paused channel with the tick count, and a mark of 0 reads as "not paused":
// a pause within the first millisecond after SDL starts its clock would not hold.
void PauseChannels(int which) {
    while (SDL_GetTicks() == 0) {
        SDL_Delay(1);
    }
    Mixer().Pause(which);
}

// SDL's WAV reader allocates what a chunk's header claims (a 79-byte file saying 3.7 GB of samples
// asks for 3.7 GB), so it reads the file from memory with every chunk cut to what the file holds.
// No sound of the game is larger than its samples' bound and a little room for its header.
// The stream is closed here: SDL_mixer leaves it open when it does not recognise the format.
Mix_Chunk* LoadChunk(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) {
        SDL_SetError("%s", error.message().c_str());
        return nullptr;
    }
    if (size > MaxSoundBytes + (1u << 20)) {
        SDL_SetError("%ju bytes, more than any sound of the game", size);
        return nullptr;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        SDL_SetError("the file cannot be read");
        return nullptr;
    }
    CutRiffChunksToFile(bytes);
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        return nullptr;
    }
    Mix_Chunk* chunk = Mixer().LoadWAV_RW(stream, 0);
    SDL_RWclose(stream);
    return chunk;
}

} // namespace

MixerAudioOutput::MixerAudioOutput(const Resources& resources, Log& log) : _resources(resources), _log(log) {}

std::unique_ptr<MixerAudioOutput> MixerAudioOutput::TryOpen(const Resources& resources, Log& log,
                                                            std::string& error) {
    if (s_mixerOpen) {
        error = "the mixer is already open";
        return nullptr;
    }
    s_mixer = MixerLibrary::TryLoad(error);
    if (s_mixer == nullptr) {
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mixer().OpenAudio(Frequency, MIX_DEFAULT_FORMAT, OutputChannels, BufferFrames) < 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    s_mixerOpen = true;
    std::unique_ptr<MixerAudioOutput> output(new MixerAudioOutput(resources, log));
    // The device may differ from what was asked for; clip lengths follow what it decodes to.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mixer().QuerySpec(&frequency, &format, &channels) != 0) {
        output->_frequency = frequency;
        output->_frameBytes = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
    }
    output->_channelOwner.assign(static_cast<std::size_t>(Mixer().AllocateChannels(FirstChannelCount)), 0);
    return output;
}

std::unique_ptr<AudioOutput> MixerAudioOutput::Create(const Resources& resources, Log& log) {
    std::string error;
    if (auto mixer = TryOpen(resources, log, error)) {
        return mixer;
    }
    log.Warning("No sound device (" + error + "): sounds are recorded, not heard");
    return std::make_unique<AudioRecorder>(resources, log);
}

MixerAudioOutput::~MixerAudioOutput() {
    Mixer().HaltChannel(-1);
    for (auto& [path, loaded] : _clips) {
        if (loaded.chunk != nullptr) {
            Mixer().FreeChunk(loaded.chunk);
        }
    }
    Mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_mixerOpen = false;
}

Mix_Chunk* MixerAudioOutput::ChunkOf(LoadedClip& loaded) {
    if (loaded.decoded || loaded.file.empty()) {
        return loaded.chunk;
    }
    loaded.decoded = true;
    Mix_Chunk* chunk = LoadChunk(loaded.file);
    if (chunk == nullptr) {
        _log.Warning("Cannot load sound " + loaded.clip->path + ": " + SDL_GetError());
    } else if (chunk->alen < static_cast<Uint32>(_frameBytes)) {
        _log.Warning("Sound " + loaded.clip->path + " holds no samples; it plays as silence");
        Mixer().FreeChunk(chunk);
    } else {
        loaded.chunk = chunk;
    }
    return loaded.chunk;
}

AudioClipPtr MixerAudioOutput::LoadClip(const std::string& path) {
    if (auto it = _clips.find(path); it != _clips.end()) {
        return it->second.clip;
    }
    LoadedClip loaded;
    auto sound = FindSoundFile(_resources, path);
    if (!sound) {
        _log.Warning("Cannot load sound " + sound.Error().Message());
    } else if (const std::uint64_t converted = sound.Value().ConvertedBytes(_frequency, _frameBytes);
               converted > MaxSoundBytes) {
        // The mixer's own size arithmetic wraps in 32 bits: it must never see such a sound.
        _log.Warning("Cannot load sound " + path + ": it would take " + std::to_string(converted) +
                     " bytes once converted for the sound device, more than the " +
                     std::to_string(MaxSoundBytes) + " a sound may take; it is left out");
    } else if (sound.Value().lengthSeconds <= 0.0) {
        // The mixer refuses to play a chunk without one whole frame: the clip stays, silent, so
        // the game still hears of it, and this is said once rather than at every play.
        _log.Warning("Sound " + path + " holds no samples; it plays as silence");
        loaded.clip = std::make_shared<AudioClip>(AudioClip{path, 0.0f});
    } else {
        loaded.file = sound.Value().file;
        loaded.clip =
            std::make_shared<AudioClip>(AudioClip{path, static_cast<float>(sound.Value().lengthSeconds)});
    }
    // Failures are kept too, so a missing sound is reported once, not at every request.
    AudioClipPtr clip = loaded.clip;
    _clips.emplace(path, std::move(loaded));
    return clip;
}

std::uint64_t MixerAudioOutput::Play(const AudioClip& clip, float volume, bool loop, double gameTime,
                                     AudioBus bus) {
    Voice voice;
    LoadClip(clip.path);
    if (auto it = _clips.find(clip.path); it != _clips.end() && ChunkOf(it->second) != nullptr) {
        voice.chunk = it->second.chunk;
        voice.lengthSeconds = static_cast<double>(it->second.clip->lengthSeconds);
    } else {
        // Recorded, but there is nothing to hear.
        voice.state = VoiceState::Ended;
    }
    const VoiceState state = voice.state;
    const std::uint64_t id = _voices.Add(PlayedSound{clip.path, gameTime, volume, loop, bus}, voice,
                                         [this](std::uint64_t old, const Voice& v) {
                                             return v.state == VoiceState::Ended ||
                                                    (v.state == VoiceState::Started && !OwnsChannel(old, v));
                                         });
    if (state == VoiceState::Queued) {
        _queued.push_back(id);
    }
    return id;
}

bool MixerAudioOutput::OwnsChannel(std::uint64_t voice, const Voice& state) const {
    return state.state == VoiceState::Started && state.channel >= 0 &&
           _channelOwner[static_cast<std::size_t>(state.channel)] == voice;
}

void MixerAudioOutput::SetLoop(std::uint64_t voice, bool loop) {
    Voice* state = _voices.Find(voice);
    if (state == nullptr) {
        return;
    }
    _voices.PlayedOf(voice).loop = loop;
    if (!OwnsChannel(voice, *state) || !state->looping) {
        // Queued voices start with the new flag; a one-shot under way is continued by Advance.
        return;
    }
    if (loop) {
        Mixer().ExpireChannel(state->channel, 0); // undoes an earlier turn-off
        return;
    }
    const auto passMs = static_cast<std::uint32_t>(std::lround(state->lengthSeconds * 1000.0));
    if (passMs == 0) {
        Mixer().HaltChannel(state->channel);
        return;
    }
    const std::uint32_t elapsed = SDL_GetTicks() - state->startTicks;
    Mixer().ExpireChannel(state->channel, static_cast<int>(passMs - elapsed % passMs));
}

void MixerAudioOutput::Stop(std::uint64_t voice) {
    Voice* state = _voices.Find(voice);
    if (state == nullptr) {
        return;
    }
    if (OwnsChannel(voice, *state)) {
        Mixer().HaltChannel(state->channel);
    }
    state->state = VoiceState::Ended;
    std::erase(_queued, voice);
}

void MixerAudioOutput::SetPaused(bool paused) {
    _paused = paused;
    if (paused) {
        PauseChannels(-1);
    } else {
        Mixer().Resume(-1);
    }
}

int MixerAudioOutput::MixerVolume(std::uint64_t voice) const {
    const Voice* state = _voices.Find(voice);
    return state != nullptr && OwnsChannel(voice, *state) ? Mixer().Volume(state->channel, -1) : -1;
}

bool MixerAudioOutput::IsPlaying(std::uint64_t voice) const {
    const Voice* state = _voices.Find(voice);
    if (state == nullptr || state->state == VoiceState::Ended) {
        return false;
    }
    if (state->state == VoiceState::Queued) {
        return true;
    }
    if (!OwnsChannel(voice, *state)) {
        return false;
    }
    // A pass that has ended but is to be repeated still counts: Advance restarts it.
    return Mixer().Playing(state->channel) != 0 || (_voices.PlayedOf(voice).loop && !state->looping);
}

int MixerAudioOutput::FreeChannel() {
    // A channel is free once its sound has ended; the voices that still want it were
    // restarted before any new one asks.
    const int free = Mixer().GroupAvailable(-1);
    if (free >= 0) {
        return free;
    }
    const int count = Mixer().AllocateChannels(-1);
    const int grown = Mixer().AllocateChannels(count * 2);
    _channelOwner.resize(static_cast<std::size_t>(grown), 0);
    return grown > count ? count : -1;
}

int MixerAudioOutput::ChannelVolume(std::uint64_t voice) const {
    const PlayedSound& played = _voices.PlayedOf(voice);
    const float volume = BusMuted(played.bus) ? 0.0f : std::clamp(played.volume, 0.0f, 1.0f);
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

void MixerAudioOutput::ApplyBusVolume(AudioBus bus) {
    for (std::uint64_t voice : _started) {
        const Voice& state = *_voices.Find(voice);
        if (_voices.PlayedOf(voice).bus == bus && OwnsChannel(voice, state)) {
            Mixer().Volume(state.channel, ChannelVolume(voice));
        }
    }
}

void MixerAudioOutput::Start(std::uint64_t voice, Voice& state, int channel, bool loop) {
    Mixer().Volume(channel, ChannelVolume(voice));
    if (Mixer().PlayChannelTimed(channel, state.chunk, loop ? -1 : 0, -1) < 0) {
        // Once per clip: a clip that fails will fail again at every play.
        if (const std::string& clip = _voices.PlayedOf(voice).clip; _unplayable.insert(clip).second) {
            _log.Warning("Cannot play sound " + clip + ": " + SDL_GetError());
        }
        state.state = VoiceState::Ended;
        return;
    }
    if (_paused) {
        PauseChannels(channel);
    }
    state.state = VoiceState::Started;
    state.channel = channel;
    state.looping = loop;
    state.startTicks = SDL_GetTicks();
    _channelOwner[static_cast<std::size_t>(channel)] = voice;
}

void MixerAudioOutput::Advance(double /*gameTime*/) {
    // One-shots turned into loops whose first pass has ended go on, on their own channel.
    std::erase_if(_started, [this](std::uint64_t voice) {
        Voice& state = *_voices.Find(voice);
        if (!OwnsChannel(voice, state)) {
            return true;
        }
        if (Mixer().Playing(state.channel) != 0) {
            return false;
        }
        if (_voices.PlayedOf(voice).loop && !state.looping) {
            Start(voice, state, state.channel, true);
            return state.state != VoiceState::Started;
        }
        state.state = VoiceState::Ended;
        return true;
    });
    for (std::uint64_t voice : _queued) {
        Voice& state = *_voices.Find(voice);
        const int channel = FreeChannel();
        if (channel < 0) {
            _log.Warning("Cannot play sound " + _voices.PlayedOf(voice).clip + ": no mixer channel");
            state.state = VoiceState::Ended;
            continue;
        }
        Start(voice, state, channel, _voices.PlayedOf(voice).loop);
        if (state.state == VoiceState::Started) {
            _started.push_back(voice);
        }
    }
    _queued.clear();
}

} // namespace engine
