// Pictures as the game decodes them: only PNG, bounded in size before a byte is decoded.
#include "engine/platform/PngFile.h"

#include "engine/core/Crc32.h"
#include "engine/core/Image.h"
#include "engine/core/PngHeader.h"

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <utility>
#include <vector>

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

// A real, decodable PNG of these scanlines (each with its filter byte), in stored (uncompressed)
// deflate blocks, with any chunks given (PLTE, tRNS) before its pixels.
std::string Png(std::uint32_t width, std::uint32_t height, int bits, int colourType, const std::string& raw,
                const std::vector<std::pair<const char*, std::string>>& chunks = {}) {
    std::string ihdr;
    Put32(ihdr, width);
    Put32(ihdr, height);
    ihdr.push_back(static_cast<char>(bits));
    ihdr.push_back(static_cast<char>(colourType));
    ihdr += std::string("\x00\x00\x00", 3); // deflate, no filter, no interlace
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
    for (const auto& [type, data] : chunks) {
        Chunk(png, type, data);
    }
    Chunk(png, "IDAT", zlib);
    Chunk(png, "IEND", "");
    return png;
}

// A one-bit grey PNG of zeros.
std::string PngOfZeros(std::uint32_t width, std::uint32_t height) {
    return Png(width, height, 1, 0,
               std::string(static_cast<std::size_t>(height) * (1 + (width + 7) / 8), '\0'));
}

std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) {
        out.push_back(static_cast<char>(v));
    }
    return out;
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

// Every kind of PNG comes out as 8-bit RGBA, texel for texel: two pixels of each, one row.
TEST_F(PictureFile, EachColourTypeDecodesToTheSameRgba) {
    using Rgba = std::array<int, 8>;
    const struct {
        const char* name;
        std::string bytes;
        Rgba pixels;
    } cases[] = {
        {"rgba.png",
         Png(2, 1, 8, 6, Bytes({0, 10, 20, 30, 40, 250, 240, 230, 0})),
         {10, 20, 30, 40, 250, 240, 230, 0}},
        {"rgb.png", Png(2, 1, 8, 2, Bytes({0, 1, 2, 3, 255, 128, 0})), {1, 2, 3, 255, 255, 128, 0, 255}},
        {"grey.png", Png(2, 1, 8, 0, Bytes({0, 7, 200})), {7, 7, 7, 255, 200, 200, 200, 255}},
        {"grey-alpha.png", Png(2, 1, 8, 4, Bytes({0, 7, 100, 200, 0})), {7, 7, 7, 100, 200, 200, 200, 0}},
        // Two bits a pixel: 3 and 1 of 3, scaled to 255 and 85.
        {"grey-2bit.png", Png(2, 1, 2, 0, Bytes({0, 0xD0})), {255, 255, 255, 255, 85, 85, 85, 255}},
        // 16 bits a channel keep their high byte.
        {"rgb16.png",
         Png(2, 1, 16, 2, Bytes({0, 1, 255, 2, 0, 3, 1, 200, 9, 100, 9, 50, 9})),
         {1, 2, 3, 255, 200, 100, 50, 255}},
        {"palette.png",
         Png(2, 1, 8, 3, Bytes({0, 1, 0}), {{"PLTE", Bytes({9, 8, 7, 60, 70, 80})}, {"tRNS", Bytes({128})}}),
         {60, 70, 80, 255, 9, 8, 7, 128}},
        {"rgb-key.png",
         Png(2, 1, 8, 2, Bytes({0, 5, 6, 7, 8, 9, 10}), {{"tRNS", Bytes({0, 5, 0, 6, 0, 7})}}),
         {5, 6, 7, 0, 8, 9, 10, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto image = engine::LoadImageFile(Write(c.name, c.bytes), error);
        ASSERT_NE(image, nullptr) << error;
        ASSERT_EQ(image->Width(), 2);
        ASSERT_EQ(image->Height(), 1);
        Rgba got{};
        for (std::size_t i = 0; i < got.size(); ++i) {
            got[i] = image->Pixels()[i];
        }
        EXPECT_EQ(got, c.pixels);
    }
}

// What the game writes (screenshots) it reads back unchanged, alpha included; a file that cannot
// be written is a failure with its reason.
TEST_F(PictureFile, ASavedPictureReadsBackTheSame) {
    engine::Image image(37, 11);
    for (int i = 0; i < 37 * 11 * 4; ++i) {
        image.Pixels()[i] = static_cast<std::uint8_t>((i * 97 + i / 7) & 0xFF);
    }
    std::string error;
    ASSERT_TRUE(engine::SavePng(image, _folder / "saved.png", error)) << error;
    const auto read = engine::LoadImageFile(_folder / "saved.png", error);
    ASSERT_NE(read, nullptr) << error;
    ASSERT_EQ(read->Width(), 37);
    ASSERT_EQ(read->Height(), 11);
    EXPECT_EQ(std::memcmp(read->Pixels(), image.Pixels(), 37 * 11 * 4), 0);
    EXPECT_FALSE(engine::SavePng(image, _folder / "no-such-folder" / "saved.png", error));
    EXPECT_FALSE(error.empty());
}

// Damage past the header: a broken checksum or deflate stream, pixels the header does not
// account for. Each is a reason, never a crash or a half-filled picture.
TEST_F(PictureFile, DamagedPixelsAreRefusedWithAReason) {
    const std::string good = Png(4, 4, 8, 6, std::string(4 * (1 + 16), '\0'));
    std::string badCrc = good;
    badCrc[good.size() - 20] ^= 0x55; // inside the pixels' chunk
    std::string badFilter = Png(4, 4, 8, 6, Bytes({9}) + std::string(4 * (1 + 16) - 1, '\0'));
    const std::string shortRows = Png(4, 4, 8, 6, std::string(2 * (1 + 16), '\0'));
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"crc.png", badCrc}, {"filter.png", badFilter}, {"rows.png", shortRows}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(engine::LoadImageFile(Write(c.name, c.bytes), error), nullptr);
        EXPECT_FALSE(error.empty());
    }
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
