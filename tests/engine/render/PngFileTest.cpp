// Pictures as the game decodes them: only PNG, bounded in size before a byte is decoded.
#include "engine/platform/PngFile.h"

#include "engine/core/Crc32.h"
#include "engine/core/Image.h"
#include "engine/core/PngHeader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

void Put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
    }
}

void Chunk(std::string& png, const char* type, const std::string& data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type) + data;
    png += typed;
    Put32(png, engine::Crc32(typed));
}

// A real, decodable one-bit grey PNG of zeros, its pixels in stored (uncompressed) deflate blocks.
std::string PngOfZeros(std::uint32_t width, std::uint32_t height) {
    std::string ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    ihdr += std::string("\x01\x00\x00\x00\x00", 5); // 1 bit, grey, deflate, no filter, no interlace
    const std::string raw(static_cast<std::size_t>(height) * (1 + (width + 7) / 8), '\0');
    std::string zlib("\x78\x01", 2);
    for (std::size_t at = 0; at < raw.size(); at += 65535) {
        const std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
        zlib.push_back(at + length == raw.size() ? '\x01' : '\x00');
        zlib.push_back(static_cast<char>(length & 0xFF));
        zlib.push_back(static_cast<char>(length >> 8));
        zlib.push_back(static_cast<char>(~length & 0xFF));
        zlib.push_back(static_cast<char>((~length >> 8) & 0xFF));
        zlib.append(raw, at, length);
    }
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : raw) {
        a = (a + static_cast<unsigned char>(c)) % 65521;
        b = (b + a) % 65521;
    }
    Put32(zlib, (b << 16) | a);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", "");
    return png;
}

class PictureFile : public testing::Test {
protected:
    PictureFile()
        : _folder(fs::temp_directory_path() / ("brainfall-png-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(_folder);
    }
    ~PictureFile() override { fs::remove_all(_folder); }

    fs::path Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(_folder / name, std::ios::binary) << bytes;
        return _folder / name;
    }

    fs::path _folder;
};

TEST_F(PictureFile, APngWithinBoundsIsDecoded) {
    std::string error;
    const auto image = engine::LoadImageFile(Write("small.png", PngOfZeros(300, 200)), error);
    ASSERT_NE(image, nullptr) << error;
    EXPECT_EQ(image->Width(), 300);
    EXPECT_EQ(image->Height(), 200);
}

// Each of these cost gigabytes or long stalls when decoded; they are refused from their first bytes.
TEST_F(PictureFile, BombsAndOtherFormatsAreRefusedBeforeDecoding) {
    std::string bmp = "BM" + std::string(16, '\0');
    Put32(bmp, 0x30750000u); // 30000, little-endian: the size a BMP header claims
    Put32(bmp, 0x30750000u);
    const std::string good = PngOfZeros(64, 64);
    const struct {
        const char* name;
        std::string bytes;
        const char* fault;
    } cases[] = {
        {"wide.png", PngOfZeros(4096, 4096), "4096 x 4096 pixels, more than the 2048 x 2048"},
        {"svg.png", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000"/>)", "an SVG"},
        {"bmp.png", bmp, "a BMP picture, not a PNG"},
        {"cut.png", good.substr(0, good.size() / 2), ""},
        {"header.png", good.substr(0, 20), "cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(engine::LoadImageFile(Write(c.name, c.bytes), error), nullptr);
        EXPECT_FALSE(error.empty());
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
    // A pipe under the name is never waited on.
    ASSERT_EQ(::mkfifo((_folder / "pipe.png").c_str(), 0644), 0);
    std::string error;
    EXPECT_EQ(engine::LoadImageFile(_folder / "pipe.png", error), nullptr);
    EXPECT_NE(error.find("named pipe"), std::string::npos) << error;
}

} // namespace
