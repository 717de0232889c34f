#include "engine/core/PlayerNotices.h"

#include <algorithm>

namespace engine {

void PlayerNotices::Post(const std::string& text, double runTime, bool lasting) {
    if (std::none_of(_notices.begin(), _notices.end(), [&text](const Notice& n) { return n.text == text; })) {
        _notices.push_back({text, runTime, lasting});
    }
}

std::string PlayerNotices::Current(double runTime) const {
    for (auto it = _notices.rbegin(); it != _notices.rend(); ++it) {
        if (it->lasting) {
            return it->text;
        }
    }
    for (const Notice& notice : _notices) {
        if (runTime - notice.postedAt < ShowSeconds) {
            return notice.text;
        }
    }
    return {};
}

void PlayerNotices::EndScene() {
    // A lasting notice may come again in the next scene; the others keep their place, so none is
    // posted twice.
    std::erase_if(_notices, [](const Notice& n) { return n.lasting; });
}

} // namespace engine
