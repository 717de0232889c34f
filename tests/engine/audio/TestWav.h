#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// How a generated WAV file is laid out; the defaults give a valid 16-bit mono file.
struct TestWav {
    std::uint16_t formatTag = 1;
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 22050;
    std::uint16_t bitsPerSample = 16;
    std::uint32_t frames = 0;
    // An odd-sized chunk before "fmt ", to exercise chunk skipping and padding.
    bool extraChunk = false;
    // Sample bytes dropped from the end while the header keeps the full size.
    std::uint32_t cutBytes = 0;

    // The file: a quiet 440 Hz tone, so the mixer has something real to decode.
    std::vector<unsigned char> Bytes() const;
};

// A resources folder of its own under the temporary directory, removed with the object.
class TempResources {
public:
    TempResources();
    ~TempResources();
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    // Writes bytes to Root()/relativeFile, making folders as needed.
    void Write(const std::string& relativeFile, const std::vector<unsigned char>& bytes) const;

private:
    std::filesystem::path _root;
};
