#pragma once

union SDL_Event;

namespace engine {

class Input;

// Turns one SDL event into the engine's input events (the platform pump calls it for each event).
// Mouse events that SDL synthesises from touches, and touches synthesised from the mouse, are
// dropped so that one contact never counts twice.
void FeedSdlEvent(Input& input, const SDL_Event& event);
// Starts or stops SDL text input (and places the input method's window) as the focused text
// field asks; call once per frame after the engine's frame.
void SyncSdlTextInput(const Input& input);

} // namespace engine
