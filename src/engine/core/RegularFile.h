#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// What reading a whole file found.
struct FileRead {
    enum class Status {
        Ok,         // bytes hold the whole file
        Missing,    // nothing under that name
        NotRegular, // a folder, a named pipe, a device...: never opened for reading
        Unreadable, // it exists but cannot be read (permission, input/output error)
        TooLarge,   // larger than the limit given; not read
    };
    Status status = Status::Missing;
    std::string bytes;
    std::string error; // why, for every status but Ok and Missing ("Permission denied", "a folder")
    std::uint64_t sizeBytes = 0;

    bool Ok() const { return status == Status::Ok; }
};

// Reads a regular file whole, up to maxBytes. Anything else under the name is refused without
// waiting on it: a named pipe would block the reader until someone writes to it.
FileRead ReadRegularFile(const std::filesystem::path& file, std::uint64_t maxBytes);

} // namespace engine
