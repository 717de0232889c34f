#pragma once

namespace engine {

class Input;

// Starts or stops SDL text input (and places the input method's window) as the focused text
// field asks; call once per frame after the engine's frame.
void SyncSdlTextInput(const Input& input);

} // namespace engine
