#pragma once

#include <string>
#include <vector>

namespace engine {

// What the player must hear about the game itself rather than the match (a save that cannot be
// written, the game's own files broken), for the scenes' notice banners to show. A notice shows
// for ShowSeconds of the run's clock, scene changes or not; a lasting one until its scene goes.
class PlayerNotices {
public:
    static constexpr double ShowSeconds = 8.0;

    // What a notice says: its text as posted, and, for the interface to say it in the player's
    // language, which notice it is (empty: none the interface knows) and the detail it carries.
    struct Shown {
        std::string text;
        std::string kind;
        std::string detail;
    };

    // A text already posted is not posted again (a fault reported every turn shows once).
    void Post(const std::string& text, double runTime, bool lasting = false, std::string kind = {},
              std::string detail = {});
    // The text to show at runTime: the newest lasting notice, else the oldest still within its
    // time; empty when there is none.
    std::string Current(double runTime) const { return CurrentNotice(runTime).text; }
    // The same notice whole (all empty when there is none).
    Shown CurrentNotice(double runTime) const;
    // A scene is gone: its lasting notices with it (a new level may load its questions).
    void EndScene();

private:
    struct Notice {
        std::string text;
        std::string kind;
        std::string detail;
        double postedAt = 0.0;
        bool lasting = false;
    };
    std::vector<Notice> _notices;
};

} // namespace engine
