#include "engine/core/PlayerNotices.h"

#include <algorithm>
#include <utility>

namespace engine {

void PlayerNotices::Post(const std::string& text, double runTime, bool lasting, std::string kind,
                         std::string detail) {
    if (std::none_of(_notices.begin(), _notices.end(), [&text](const Notice& n) { return n.text == text; })) {
        _notices.push_back({text, std::move(kind), std::move(detail), runTime, lasting});
    }
}

PlayerNotices::Shown PlayerNotices::CurrentNotice(double runTime) const {
    for (auto it = _notices.rbegin(); it != _notices.rend(); ++it) {
        if (it->lasting) {
            return {it->text, it->kind, it->detail};
        }
    }
    for (const Notice& notice : _notices) {
        if (runTime - notice.postedAt < ShowSeconds) {
            return {notice.text, notice.kind, notice.detail};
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
