// Build-time tool: draws every picture the picture puzzles use.
//
//   puzzle_pictures OUTDIR [QUESTIONS_DIR]
//       Writes OUTDIR/Puzzles/<name>.png for every picture in the table. With
//       QUESTIONS_DIR, first makes sure every picture the questions name exists.
//   puzzle_pictures --sheet SHEET.png QUESTIONS_DIR
//       Draws every picture puzzle as a row (question, +, question, =, the three
//       answers, the right one framed) for reviewing the content by eye.
#include "Draw.hpp"
#include "Pictures.hpp"
#include "QuestionFiles.hpp"

#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;
using namespace puzzles;

namespace {

// These deleters let Surface and Context release their cairo objects on every way out, including
// when an exception is thrown.
struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

int usage() {
    std::cerr << "usage: puzzle_pictures OUTDIR [QUESTIONS_DIR]\n"
                 "       puzzle_pictures --sheet SHEET.png QUESTIONS_DIR\n";
    // The value is passed on by main as the exit status, so wrong arguments count as a failure.
    return 1;
}

struct Bounds {
    // Because both ends are inclusive, the width is right - left + 1, which explains the + 1 in
    // the centring sums.
    int left, top, right, bottom; // inclusive
};

// Where the drawing has any visible ink; nothing if the picture is empty.
std::optional<Bounds> inkBounds(cairo_surface_t* surface) {
    // Cairo may still hold pending drawing, so the surface has to be flushed before its memory is
    // read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::optional<Bounds> box;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t pixel = 0;
            // ARGB32 stores each pixel as a 32-bit value in the machine's byte order with alpha in
            // the top 8 bits, so shifting by 24 yields alpha on any machine. Rows are stride bytes
            // apart, which need not equal width * 4. Other pixel formats would be misread here.
            std::memcpy(&pixel, data + static_cast<std::ptrdiff_t>(y) * stride + x * 4, sizeof pixel);
            // Alpha of 8 or less out of 255 counts as empty, so a barely visible smoothed edge
            // does not widen the box.
            if ((pixel >> 24) <= 8u) {
                continue;
            }
            if (!box) {
                // The first inked pixel starts the box as a single point, and later ones can only
                // widen it. If none is found the optional stays empty.
                box = Bounds{x, y, x, y};
            }
            box->left = std::min(box->left, x);
            box->right = std::max(box->right, x);
            box->top = std::min(box->top, y);
            box->bottom = std::max(box->bottom, y);
        }
    }
    return box;
}

// Catches the mistakes that are easy to miss by eye on a phone: a drawing
// running off the edge, or drifting off centre.
std::optional<std::string> checkDrawn(const Picture& picture, cairo_surface_t* surface) {
    const auto box = inkBounds(surface);
    if (!box) {
        return "is empty";
    }
    constexpr int kMargin = 3;
    // With a size of 256 and a margin of 3 the last allowed pixel is 252, so ink must lie within 3
    // to 252 both ways.
    constexpr int kLast = kPictureSize - 1 - kMargin;
    if (box->left < kMargin || box->top < kMargin || box->right > kLast || box->bottom > kLast) {
        return "runs off the edge (ink from " + std::to_string(box->left) + "," + std::to_string(box->top) +
               " to " + std::to_string(box->right) + "," + std::to_string(box->bottom) + ")";
    }
    if (picture.placement == Placement::Centred) {
        constexpr int kSlack = 8;
        // This is twice the distance from the centre, which keeps half pixels without fractions;
        // hence the limit of 2 * kSlack and the halving in the message. Ink from 30 to 250 gives
        // 30 + 250 + 1 - 256 = 25, which is over 16 and is reported as 12 pixels.
        const int dx = box->left + box->right + 1 - kPictureSize;
        const int dy = box->top + box->bottom + 1 - kPictureSize;
        if (std::abs(dx) > 2 * kSlack || std::abs(dy) > 2 * kSlack) {
            return "is off centre by " + std::to_string(dx / 2) + "," + std::to_string(dy / 2) + " pixels";
        }
    }
    return std::nullopt;
}

Surface newSurface(int width, int height) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports failure through a surface in an error state rather than a null pointer, so the
    // status has to be asked for. Throwing here still frees that surface.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                                 " picture: " + cairo_status_to_string(cairo_surface_status(surface.get())));
    }
    return surface;
}

void writePng(cairo_surface_t* surface, const fs::path& file) {
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.string().c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        // Unlike a badly drawn picture, a failed write ends the run at once, through the handler
        // in main.
        throw std::runtime_error("cannot write " + file.string() + ": " + cairo_status_to_string(status));
    }
}

// Every picture the questions name, with the first file naming it.
std::map<std::string, int> namedPictures(const QuestionFiles& questions) {
    std::map<std::string, int> names;
    for (const ImagePuzzle& p : questions.puzzles) {
        for (const auto* list : {&p.shown, &p.answers}) {
            for (const std::string& name : *list) {
                // emplace leaves an existing entry alone, so the number from the first puzzle that
                // names a picture is kept. The map also sorts by name, which gives messages a
                // steady order.
                names.emplace(name, p.number);
            }
        }
    }
    return names;
}

bool reportProblems(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems) {
        std::cerr << "puzzle_pictures: " << problem << '\n';
    }
    // True means there was something to report, and callers then stop with status 1. Printing the
    // whole list first lets several mistakes be mended after one run.
    return !problems.empty();
}

std::vector<std::string> checkQuestions(const QuestionFiles& questions) {
    // Starts from the problems found while reading the files, so those and the missing drawings
    // come out in one report.
    std::vector<std::string> problems = questions.problems;
    for (const auto& [name, number] : namedPictures(questions)) {
        if (findPicture(name) == nullptr) {
            problems.push_back(std::to_string(number) + ".json: Puzzles/" + name +
                               " has no drawing; add it to the table in Pictures.cpp");
        }
    }
    return problems;
}

std::vector<std::string> checkTable() {
    std::vector<std::string> problems;
    std::set<std::string_view> seen;
    for (const Picture& picture : pictureTable()) {
        // insert reports false in second when the name is already present. Two entries with one
        // name would write the same file, and findPicture would only reach the first.
        if (!seen.insert(picture.name).second) {
            problems.push_back("picture " + std::string(picture.name) + " is in the table twice");
        }
    }
    return problems;
}

int drawAll(const fs::path& out, const std::optional<fs::path>& questionsDir) {
    // The table and the questions are both checked before the folder is made, so a mistake there
    // leaves the output untouched.
    if (reportProblems(checkTable())) {
        return 1;
    }
    std::map<std::string, int> used;
    if (questionsDir) {
        const QuestionFiles questions = readQuestionFiles(*questionsDir);
        if (reportProblems(checkQuestions(questions))) {
            return 1;
        }
        used = namedPictures(questions);
    }

    const fs::path folder = out / "Puzzles";
    std::error_code ec;
    // With an error code passed in, failure is reported below instead of thrown. A folder that is
    // already there is not an error.
    fs::create_directories(folder, ec);
    if (ec) {
        std::cerr << "puzzle_pictures: cannot make " << folder.string() << ": " << ec.message() << '\n';
        return 1;
    }
    std::vector<std::string> problems;
    for (const Picture& picture : pictureTable()) {
        Surface surface = newSurface(kPictureSize, kPictureSize);
        Context cr(cairo_create(surface.get()));
        cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_BEST);
        picture.draw(cr.get());
        // A cairo context remembers its first error and ignores later drawing, so one check after
        // draw covers all the calls made on it. It comes before checkDrawn, which would otherwise
        // just see missing ink.
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            problems.push_back(std::string(picture.name) + ": " +
                               cairo_status_to_string(cairo_status(cr.get())));
            continue;
        }
        if (const auto problem = checkDrawn(picture, surface.get())) {
            problems.push_back("picture " + std::string(picture.name) + " " + *problem);
            // A faulty picture is not written, but the loop goes on so that the rest are checked
            // too. The files of good pictures are still written in a run that ends with status 1.
            continue;
        }
        writePng(surface.get(), folder / (std::string(picture.name) + ".png"));
    }
    if (reportProblems(problems)) {
        return 1;
    }
    std::cout << "puzzle_pictures: drew " << pictureTable().size() << " pictures into " << folder.string()
              << '\n';
    if (questionsDir) {
        for (const Picture& picture : pictureTable()) {
            // A picture no question uses is only mentioned and does not change the exit status.
            if (!used.contains(std::string(picture.name))) {
                std::cout << "puzzle_pictures: note: no question uses " << picture.name << '\n';
            }
        }
    }
    return 0;
}

// ---------------------------------------------------------------- contact sheet

constexpr double kThumb = 112.0;
constexpr double kGap = 10.0;
constexpr double kSign = 28.0;
constexpr double kLabel = 96.0;
// Works out as 112 + 20 = 132 pixels per puzzle.
constexpr double kRow = kThumb + 2.0 * kGap;
// The 5 stands for two question pictures and three answers. That makes 96 + 5 * 122 + 56 + 20 =
// 782 pixels, of which the contents use 762 and the rest separates the columns.
constexpr double kColumn = kLabel + 5.0 * (kThumb + kGap) + 2.0 * kSign + 2.0 * kGap;

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Starting a new sub-path keeps cairo from drawing a line from an earlier current point to the
    // first arc. Between the arcs that joining line is wanted, as it forms the straight sides. The
    // radius must not exceed half the width or height.
    cairo_new_sub_path(cr);
    constexpr double kQuarter = std::numbers::pi / 2.0;
    cairo_arc(cr, x + w - r, y + r, r, -kQuarter, 0.0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0.0, kQuarter);
    cairo_arc(cr, x + r, y + h - r, r, kQuarter, 2.0 * kQuarter);
    cairo_arc(cr, x + r, y + r, r, 2.0 * kQuarter, 3.0 * kQuarter);
    cairo_close_path(cr);
}

void thumbnail(cairo_t* cr, double x, double y, const std::string& name, bool right) {
    roundedRect(cr, x - 4.0, y - 4.0, kThumb + 8.0, kThumb + 8.0, 10.0);
    setColour(cr, right ? hexColour(0xC8F2C2) : hexColour(0xFFFFFF));
    // The path is kept after filling so that the stroke can follow the same outline. The frame
    // reaches 4 pixels beyond the picture on each side, which leaves 2 pixels between neighbouring
    // answers' frames at a gap of 10.
    cairo_fill_preserve(cr);
    setColour(cr, right ? hexColour(0x2E9E45) : hexColour(0xD5DBE8));
    cairo_set_line_width(cr, right ? 4.0 : 1.5);
    cairo_stroke(cr);
    const Picture* picture = findPicture(name);
    // An unknown name leaves just the empty frame; drawSheet has already turned such names away
    // through checkQuestions.
    if (picture == nullptr) {
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Scales the 256-pixel drawing space to 112, a factor of 0.4375, so the same drawing function
    // serves the sheet and the files. The restore puts the transform back for the next thumbnail.
    cairo_scale(cr, kThumb / kPictureSize, kThumb / kPictureSize);
    picture->draw(cr);
    cairo_restore(cr);
}

void text(cairo_t* cr, double x, double y, double size, const std::string& s) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    setColour(cr, hexColour(0x3A4470));
    // The point given is the left end of the baseline, not the top of the letters, so callers add
    // an offset to y.
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

int drawSheet(const fs::path& sheet, const fs::path& questionsDir) {
    const QuestionFiles questions = readQuestionFiles(questionsDir);
    if (reportProblems(checkQuestions(questions))) {
        return 1;
    }
    // This also protects the layout below, where zero puzzles would mean zero rows and a division
    // by zero.
    if (questions.puzzles.empty()) {
        std::cerr << "puzzle_pictures: no picture puzzles in " << questionsDir.string() << '\n';
        return 1;
    }
    const std::size_t count = questions.puzzles.size();
    // Half the puzzles, rounded up, go in each of two columns, so with an odd count the second one
    // is a row shorter.
    const std::size_t rows = (count + 1) / 2;
    Surface surface = newSurface(static_cast<int>(2.0 * kColumn + kGap),
                                 static_cast<int>(static_cast<double>(rows) * kRow + 2.0 * kGap));
    Context context(cairo_create(surface.get()));
    cairo_t* cr = context.get();
    setColour(cr, hexColour(0xEEF2F8));
    cairo_paint(cr);
    for (std::size_t i = 0; i < count; ++i) {
        const ImagePuzzle& p = questions.puzzles[i];
        // The sheet fills downwards first. With 5 puzzles there are 3 rows, so index 3 gives
        // column 3 / 3 = 1 and row 3 % 3 = 0, the top of the second column.
        double x = kGap + static_cast<double>(i / rows) * kColumn;
        const double y = kGap + static_cast<double>(i % rows) * kRow + kGap;
        std::string label = "#";
        label += std::to_string(p.number);
        text(cr, x, y + 28.0, 22.0, label);
        text(cr, x, y + 54.0, 15.0, p.level);
        x += kLabel;
        for (std::size_t k = 0; k < p.shown.size(); ++k) {
            thumbnail(cr, x, y, p.shown[k], false);
            x += kThumb + kGap;
            // x has already moved past the picture and its gap, so the sign stands in the kSign
            // strip. The first picture is followed by a plus and later ones by an equals sign.
            text(cr, x + 2.0, y + kThumb / 2.0 + 10.0, 28.0, k == 0 ? "+" : "=");
            x += kSign;
        }
        for (std::size_t k = 0; k < p.answers.size(); ++k) {
            // rightAnswerNo counts from 1 and k from 0, hence the + 1.
            thumbnail(cr, x, y, p.answers[k], static_cast<int>(k) + 1 == p.rightAnswerNo);
            x += kThumb + kGap;
        }
    }
    writePng(surface.get(), sheet);
    std::cout << "puzzle_pictures: sheet of " << count << " puzzles in " << sheet.string() << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The views point into argv, which lasts as long as main, so they can be passed on without
    // copying.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    try {
        // This has to come before the next test, which rejects a first argument starting with a
        // dash.
        if (!args.empty() && args[0] == "--sheet") {
            return args.size() == 3 ? drawSheet(args[1], args[2]) : usage();
        }
        // Refusing a leading dash keeps a mistyped option from being taken as the name of an
        // output folder.
        if (args.empty() || args.size() > 2 || args[0].starts_with("-")) {
            return usage();
        }
        return drawAll(args[0], args.size() == 2 ? std::optional<fs::path>(args[1]) : std::nullopt);
    } catch (const std::exception& e) {
        // Exceptions from the surface and PNG helpers arrive here and become a message and status
        // 1, so a build step can see the failure.
        std::cerr << "puzzle_pictures: " << e.what() << '\n';
        return 1;
    }
}
