#include "engine/platform/PngFile.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/PngHeader.h"
#include "engine/core/RegularFile.h"

#include <csetjmp>
#include <cstring>
#include <png.h>
#include <vector>

namespace engine {

namespace {

// libpng reports a fault by calling back and never returning: the callback keeps its words and
// jumps back to the call that set the jump buffer. Nothing with a destructor may live between the
// two, so each call below keeps its C++ objects outside the guarded part.
struct PngFault {
    std::string message;
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
    auto* fault = static_cast<PngFault*>(png_get_error_ptr(png));
    fault->message = message != nullptr ? message : "the PNG library failed";
    png_longjmp(png, 1);
}

// Warnings (an odd ancillary chunk, a colour profile it does not like) do not stop the picture.
void OnPngWarning(png_structp, png_const_charp) {}

struct MemorySource {
    const std::string* bytes = nullptr;
    std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep into, png_size_t length) {
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (length > source->bytes->size() - source->at) {
        png_error(png, "the file is cut short");
    }
    std::memcpy(into, source->bytes->data() + source->at, length);
    source->at += length;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<std::string*>(png_get_io_ptr(png));
    sink->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

// Decodes into image (already made at the header's size) as 8-bit RGBA: palettes, grey, fewer
// and more bits per channel all brought to it. False with libpng's words in fault.
bool DecodeRgba(const std::string& bytes, Image& image, PngFault& fault, std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &fault, OnPngError, OnPngWarning);
    if (png == nullptr) {
        fault.message = "the PNG library cannot start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        fault.message = "the PNG library cannot start";
        return false;
    }
    MemorySource source{&bytes, 0};
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    // The header was bounded already; these hold libpng to the same, and to little memory for
    // the chunks around the pixels (text, profiles), whatever they claim uncompressed.
    png_set_user_limits(png, MaxPictureSide, MaxPictureSide);
    png_set_chunk_malloc_max(png, 1u << 20);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (width != static_cast<png_uint_32>(image.Width()) ||
        height != static_cast<png_uint_32>(image.Height())) {
        png_error(png, "its pixels are not the size its header gives");
    }
    const int colourType = png_get_color_type(png, info);
    png_set_expand(png); // palette to RGB, grey under 8 bits to 8, a transparent colour to alpha
    png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, info, PNG_INFO_tRNS) == 0) {
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) {
        png_error(png, "its pixels do not come out as 8-bit RGBA");
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = image.Pixels() + static_cast<std::size_t>(y) * width * 4;
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool EncodeRgba(const Image& image, std::string& into, PngFault& fault, std::vector<png_bytep>& rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &fault, OnPngError, OnPngWarning);
    if (png == nullptr) {
        fault.message = "the PNG library cannot start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        fault.message = "the PNG library cannot start";
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &into, WriteToMemory, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // libpng only reads the rows it is given to write.
    auto* pixels = const_cast<std::uint8_t*>(image.Pixels());
    for (std::size_t y = 0; y < rows.size(); ++y) {
        rows[y] = pixels + y * static_cast<std::size_t>(image.Width()) * 4;
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool SavePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    if (image.Width() <= 0 || image.Height() <= 0) {
        error = "an empty image has no PNG";
        return false;
    }
    // Encoded in memory, then written with every step checked.
    std::string bytes;
    PngFault fault;
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.Height()));
    if (!EncodeRgba(image, bytes, fault, rows)) {
        error = fault.message;
        return false;
    }
    return WriteWholeFile(file, bytes, error);
}

std::shared_ptr<Image> LoadImageFile(const std::filesystem::path& file, std::string& error) {
    // Bounded before anything is decoded.
    const FileRead read = ReadRegularFile(file, MaxPictureFileBytes);
    if (!read.Ok()) {
        error = read.status == FileRead::Status::Missing ? "no such file" : read.error;
        return nullptr;
    }
    PngSize size;
    if (!ReadPngSize(read.bytes, size, error)) {
        return nullptr;
    }
    auto image = std::make_shared<Image>(size.width, size.height);
    PngFault fault;
    std::vector<png_bytep> rows(static_cast<std::size_t>(size.height));
    if (!DecodeRgba(read.bytes, *image, fault, rows)) {
        error = fault.message;
        return nullptr;
    }
    image->Touch();
    return image;
}

} // namespace engine
