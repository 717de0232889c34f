/*
 * Holds the table of made-up opponent names to its rules on size, length, alphabet, repeats and
 * look-alikes. Entries are decoded by a strict UTF-8 reader local to the tests, so lengths and
 * characters are judged per code point and not per byte; that reader is checked against its own
 * list of good and bad inputs. Repeats are counted in a map from name to number of occurrences,
 * which the look-alike test also walks so that exact copies are not taken for clashes.
 */
#include "contestants/FakeNameTable.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char32_t kTypographicApostrophe = U'\u2019';

// Strict UTF-8 decoding: name labels are laid out per code point, so a
// malformed, overlong or surrogate sequence must count as a broken entry.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain char may be signed, and a byte such as 0xE2 would then be negative and pass the
        // ASCII test below.
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        // Smallest code point that needs this sequence length; anything lower was encoded with too
        // many bytes.
        char32_t minimum = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1Fu;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0Fu;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07u;
            minimum = 0x10000;
        } else {
            // Reached by a continuation byte standing where a lead is due (0x80 to 0xBF) and by
            // 0xF8 to 0xFF.
            return std::nullopt;
        }
        // The loop condition keeps i below the size, so the subtraction can't wrap. For E2 80 it
        // leaves 1 byte where 2 are needed.
        if (text.size() - i - 1 < extra) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each continuation byte adds six bits: E2 80 99 goes 0x2, 0x80, 0x2019.
            cp = (cp << 6) | (cont & 0x3Fu);
        }
        // C0 AF decodes to 0x2F, below the two-byte minimum of 0x80, and ED A0 80 to the surrogate
        // 0xD800; both are refused here.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

bool IsPlainNameChar(char32_t cp) {
    return (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z') || (cp >= U'0' && cp <= U'9') ||
           cp == U'_' || cp == U'-' || cp == U'.' || cp == U' ';
}

// The keys are views and not copies, so the table's text has to outlive the returned map.
std::map<std::string_view, int> CountEntries() {
    std::map<std::string_view, int> counts;
    for (std::string_view name : FakeNameTable()) {
        ++counts[name];
    }
    return counts;
}

struct DecodeCase {
    const char* label;
    std::string_view bytes;
    // No value means the input is rejected; an empty input is valid and gives an empty string
    // instead.
    std::optional<std::u32string> expected;
};

TEST(DecodeUtf8, DecodesValidAndRejectsMalformedInput) {
    const DecodeCase cases[] = {
        {"ascii", "abc", U"abc"},
        {"empty", "", U""},
        {"two-byte", "\xC3\xA9", U"\u00E9"},
        {"apostrophe", "it\xE2\x80\x99s", U"it\u2019s"},
        {"four-byte", "\xF0\x9F\x99\x82", U"\U0001F642"},
        {"highest code point", "\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
        {"lone continuation byte", "a\x80", std::nullopt},
        {"truncated sequence", "\xE2\x80", std::nullopt},
        {"lead byte followed by ascii", "\xE2\x41\x99", std::nullopt},
        {"overlong slash", "\xC0\xAF", std::nullopt},
        {"overlong three-byte", "\xE0\x80\xAF", std::nullopt},
        {"surrogate half", "\xED\xA0\x80", std::nullopt},
        {"beyond unicode", "\xF4\x90\x80\x80", std::nullopt},
        {"invalid lead byte", "\xFF", std::nullopt},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DecodeUtf8(c.bytes), c.expected);
    }
}

TEST(FakeNameTable, HasFourHundredFortyEntries) {
    EXPECT_EQ(FakeNameTable().size(), 440u);
}

TEST(FakeNameTable, EntriesAreValidUtf8OfFourToThirtyFourCodePoints) {
    for (std::string_view name : FakeNameTable()) {
        SCOPED_TRACE(std::string(name));
        const auto decoded = DecodeUtf8(name);
        // This has to stop the test on failure, since the lines below dereference the result.
        ASSERT_TRUE(decoded.has_value());
        EXPECT_GE(decoded->size(), 4u);
        EXPECT_LE(decoded->size(), 34u);
    }
}

TEST(FakeNameTable, EntriesUseOnlyTheLabelAlphabet) {
    for (std::string_view name : FakeNameTable()) {
        SCOPED_TRACE(std::string(name));
        const auto decoded = DecodeUtf8(name);
        ASSERT_TRUE(decoded.has_value());
        for (char32_t cp : *decoded) {
            EXPECT_TRUE(IsPlainNameChar(cp) || cp == kTypographicApostrophe)
                << "unexpected code point U+" << std::hex << static_cast<unsigned long>(cp);
        }
    }
}

TEST(FakeNameTable, ExactlyOneEntryHasATypographicApostrophe) {
    std::vector<std::string_view> withApostrophe;
    for (std::string_view name : FakeNameTable()) {
        const auto decoded = DecodeUtf8(name);
        // Entries that fail to decode are skipped here; the alphabet test reports them.
        if (decoded && decoded->find(kTypographicApostrophe) != std::u32string::npos) {
            withApostrophe.push_back(name);
        }
    }
    EXPECT_EQ(withApostrophe.size(), 1u);
}

TEST(FakeNameTable, NoEntryStartsOrEndsWithASpace) {
    for (std::string_view name : FakeNameTable()) {
        ASSERT_FALSE(name.empty());
        EXPECT_NE(name.front(), ' ') << '"' << name << '"';
        EXPECT_NE(name.back(), ' ') << '"' << name << '"';
    }
}

// The two counts fit the total of 440: 358 single names plus 41 names held twice.
TEST(FakeNameTable, HasThreeHundredNinetyNineNamesOfWhichFortyOneAreDoubled) {
    const auto counts = CountEntries();
    EXPECT_EQ(counts.size(), 399u);
    int doubled = 0;
    for (const auto& [name, count] : counts) {
        EXPECT_LE(count, 2) << name;
        if (count == 2) {
            ++doubled;
        }
    }
    EXPECT_EQ(doubled, 41);
}

TEST(FakeNameTable, HoldsTheHouseFavourites) {
    const auto table = FakeNameTable();
    for (std::string_view name :
         {"hanging_with_my_gnomies", "hoosier-daddy", "fast_and_the_curious", "averagestudent", "BadKarma",
          "cute.as.ducks", "real_name_hidden", "LOWERCASE GUY", "Hot Name Here"}) {
        EXPECT_NE(std::find(table.begin(), table.end(), name), table.end()) << name;
    }
}

TEST(FakeNameTable, LastEntryAppearsOnlyOnce) {
    const auto table = FakeNameTable();
    ASSERT_FALSE(table.empty());
    // The name pool's first pass is expected to hold back the last entry, which could not be told
    // apart if an earlier entry had the same name.
    EXPECT_EQ(std::count(table.begin(), table.end(), table.back()), 1) << table.back();
}

TEST(FakeNameTable, DoubledNamesAreSpreadOut) {
    // Adjacent copies would make the same opponent name show up back to back.
    constexpr std::ptrdiff_t kMinimumGap = 20;
    const auto table = FakeNameTable();
    std::map<std::string_view, std::ptrdiff_t> firstSeen;
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(table.size()); ++i) {
        const auto [it, inserted] = firstSeen.emplace(table[static_cast<std::size_t>(i)], i);
        if (!inserted) {
            // The map keeps the first index, so copies at 10 and 29 fail with a gap of 19, while
            // 10 and 30 pass.
            EXPECT_GE(i - it->second, kMinimumGap) << it->first;
        }
    }
}

TEST(FakeNameTable, DistinctNamesStayDistinctIgnoringCaseAndSeparators) {
    // "Silly Goose" and "silly_goose" would look like the same player on a label.
    std::map<std::string, std::string_view> byShape;
    for (const auto& [name, count] : CountEntries()) {
        std::string shape;
        for (char ch : name) {
            if (ch != '_' && ch != '-' && ch != '.' && ch != ' ') {
                // tolower needs a value in the unsigned char range, and the apostrophe's bytes lie
                // above 0x7F.
                shape.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(ch))));
            }
        }
        // A failed insert leaves the earlier name in place, so the message can show both
        // spellings.
        const auto [it, inserted] = byShape.emplace(shape, name);
        EXPECT_TRUE(inserted) << '"' << name << "\" looks like \"" << it->second << '"';
    }
}

} // namespace
