// The one list of puzzle pictures the game can name. Question files refer to
// these as "Puzzles/<name>"; the tool refuses to run if they name one not here.
#pragma once

#include <cairo.h>
#include <functional>
#include <string_view>
#include <vector>

namespace puzzles {

constexpr int kPictureSize = 256;

enum class Placement {
    // The whole drawing sits in the middle of the picture.
    Centred,
    // A piece drawn where it sits in the finished shape, so that laying the two
    // question pictures over each other shows the answer; off centre on purpose.
    PieceOfWhole,
};

struct Picture {
    std::string_view name;
    std::function<void(cairo_t*)> draw;
    Placement placement = Placement::Centred;
};

const std::vector<Picture>& pictureTable();
const Picture* findPicture(std::string_view name);

} // namespace puzzles
