#pragma once

#include <cstddef>

namespace engine {

// The group a sound plays in; each can be muted on its own (the player's music and sound switches).
enum class AudioBus { Effects, Music };

inline constexpr std::size_t AudioBusCount = 2;

} // namespace engine
