/*
 * Builds WAV files byte by byte from the layout in TestWav, and gives tests a throwaway folder to
 * put them in. The small Put helpers append little-endian numbers and four-letter tags, and Bytes
 * calls them in file order: RIFF header, optional extra chunk, format, then samples. The RIFF size
 * is filled in last, once the final length is known.
 */
#include "TestWav.h"

#include <cmath>
#include <fstream>
#include <random>

namespace {

void Put16(std::vector<unsigned char>& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Reads exactly four characters, so shorter tags need padding, as in "fmt " with its space.
void PutTag(std::vector<unsigned char>& out, const char* tag) {
    // Byte by byte: g++ 12 at -O2 warns wrongly about a ranged insert into an empty vector.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(tag[i]));
    }
}

} // namespace

std::vector<unsigned char> TestWav::Bytes() const {
    const std::uint32_t bytesPerSample = bitsPerSample / 8u;
    const std::uint32_t dataBytes = frames * channels * bytesPerSample;
    std::vector<unsigned char> out;
    PutTag(out, "RIFF");
    Put32(out, 0); // patched below
    PutTag(out, "WAVE");
    if (extraChunk) {
        PutTag(out, "LIST");
        Put32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0}); // 3 bytes and the pad byte
    }
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, formatTag);
    Put16(out, channels);
    Put32(out, sampleRate);
    Put32(out, sampleRate * channels * bytesPerSample);
    Put16(out, channels * bytesPerSample);
    Put16(out, bitsPerSample);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        // The max keeps a sampleRate of 0 from dividing by zero, so a header with that rate can
        // still be generated.
        const double wave = std::sin(2.0 * 3.14159265358979 * 440.0 * frame / std::max(1u, sampleRate));
        for (std::uint16_t channel = 0; channel < channels; ++channel) {
            if (bytesPerSample <= 1) {
                // 8-bit WAV samples are unsigned around 128, so the tone runs from 108 to 148.
                out.push_back(static_cast<unsigned char>(128 + std::lround(wave * 20.0)));
            } else {
                // Wider samples carry the 16-bit value in their top two bytes.
                out.insert(out.end(), bytesPerSample - 2u, 0);
                // Going through int16_t keeps the two's complement bits of negative values: -3000
                // becomes 0xF448.
                Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(wave * 3000.0))));
            }
        }
    }
    // Capped at dataBytes, so a large cut removes all the samples but never the headers.
    out.resize(out.size() - std::min<std::size_t>(cutBytes, dataBytes));
    // Taken after the cut, so this size fits the real file while the data chunk still claims
    // everything. 100 mono 16-bit frames cut by 50 bytes leave 194 bytes: 186 here, 200 in the
    // data chunk.
    const auto riffSize = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) {
        out[4 + static_cast<std::size_t>(i)] = static_cast<unsigned char>((riffSize >> (8 * i)) & 0xFF);
    }
    return out;
}

TempResources::TempResources() {
    std::random_device seed;
    _root = std::filesystem::temp_directory_path() / ("brainfall-audio-" + std::to_string(seed()));
    std::filesystem::create_directories(_root);
}

TempResources::~TempResources() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, which in a destructor would end
    // the program.
    std::filesystem::remove_all(_root, ignored);
}

void TempResources::Write(const std::string& relativeFile, const std::vector<unsigned char>& bytes) const {
    const std::filesystem::path file = _root / relativeFile;
    // ofstream does not create missing folders, so "Sounds" must exist before "Sounds/Tune.ogg" is
    // opened.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
