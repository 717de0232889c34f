#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces path with contents so that a crash at any moment leaves either the old file or the
// new one: write a temporary beside it, flush it to disk, rename it over the old one.
// False (and a reason in error) when it could not be written; the old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error);

// Appends one line and flushes it; false with a reason on failure.
bool AppendLine(const std::filesystem::path& path, std::string_view line, std::string& error);

} // namespace engine
