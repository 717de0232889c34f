#include "engine/input/SdlInput.h"

#include "engine/input/Input.h"

#include <SDL.h>

namespace engine {

void SyncSdlTextInput(const Input& input) {
    const bool active = SDL_IsTextInputActive() == SDL_TRUE;
    if (input.TextInputWanted()) {
        // The input method's candidate window goes beside the field; SDL wants top-left window units.
        const glm::ivec2 size = input.WindowSize();
        SDL_Rect rect{static_cast<int>(input.TextInputRectMin().x),
                      size.y - static_cast<int>(input.TextInputRectMin().y + input.TextInputRectSize().y),
                      static_cast<int>(input.TextInputRectSize().x),
                      static_cast<int>(input.TextInputRectSize().y)};
        SDL_SetTextInputRect(&rect);
        if (!active) {
            SDL_StartTextInput();
        }
    } else if (active) {
        SDL_StopTextInput();
    }
}

} // namespace engine
