#include "engine/platform/PngFile.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/PngHeader.h"
#include "engine/core/RegularFile.h"
#include "engine/platform/SurfaceImage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace engine {

namespace {

// An SDL stream that collects what is written into a string: the PNG is encoded in memory and
// then written with every step checked, which SDL_image's own file writing does not do.
struct MemorySink {
    std::string bytes;
    std::size_t at = 0;
};

MemorySink& SinkOf(SDL_RWops* stream) {
    return *static_cast<MemorySink*>(stream->hidden.unknown.data1);
}

SDL_RWops* OpenSink(MemorySink& sink) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        return nullptr;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &sink;
    stream->size = [](SDL_RWops* s) { return static_cast<Sint64>(SinkOf(s).bytes.size()); };
    stream->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
        MemorySink& into = SinkOf(s);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(into.at)
                                                    : static_cast<Sint64>(into.bytes.size());
        if (base + offset < 0) {
            return -1;
        }
        into.at = static_cast<std::size_t>(base + offset);
        return base + offset;
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
        MemorySink& into = SinkOf(s);
        const std::size_t bytes = size * count;
        if (into.bytes.size() < into.at + bytes) {
            into.bytes.resize(into.at + bytes);
        }
        std::memcpy(into.bytes.data() + into.at, data, bytes);
        into.at += bytes;
        return count;
    };
    stream->close = [](SDL_RWops* s) {
        SDL_FreeRW(s);
        return 0;
    };
    return stream;
}

} // namespace

bool SavePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    // SDL only reads the pixels; the cast does not let it write them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.Pixels()), image.Width(),
                                           image.Height(), 32, image.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        error = SDL_GetError();
        return false;
    }
    MemorySink sink;
    SDL_RWops* stream = OpenSink(sink);
    const bool encoded = stream != nullptr && IMG_SavePNG_RW(surface, stream, 1) == 0;
    if (!encoded) {
        error = IMG_GetError();
    }
    SDL_FreeSurface(surface);
    return encoded && WriteWholeFile(file, sink.bytes, error);
}

std::shared_ptr<Image> ImageFromSurface(SDL_Surface* surface, std::string& error) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        error = SDL_GetError();
        return nullptr;
    }
    auto image = std::make_shared<Image>(rgba->w, rgba->h);
    const auto rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(image->Pixels() + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y * rgba->pitch),
                    rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    image->Touch();
    return image;
}

std::shared_ptr<Image> LoadImageFile(const std::filesystem::path& file, std::string& error) {
    // Bounded before anything is decoded: SDL_image would take any format it knows, at any size.
    const FileRead read = ReadRegularFile(file, MaxPictureFileBytes);
    if (!read.Ok()) {
        error = read.status == FileRead::Status::Missing ? "no such file" : read.error;
        return nullptr;
    }
    PngSize size;
    if (!ReadPngSize(read.bytes, size, error)) {
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size()));
    SDL_Surface* loaded = stream != nullptr ? IMG_LoadPNG_RW(stream) : nullptr;
    if (stream != nullptr) {
        SDL_RWclose(stream);
    }
    if (loaded == nullptr) {
        error = IMG_GetError();
        return nullptr;
    }
    if (loaded->w != size.width || loaded->h != size.height) {
        SDL_FreeSurface(loaded);
        error = "its pixels are not the size its header gives";
        return nullptr;
    }
    auto image = ImageFromSurface(loaded, error);
    SDL_FreeSurface(loaded);
    return image;
}

} // namespace engine
