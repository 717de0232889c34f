#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Checked writes: every write, flush and close is looked at, and a failure comes back as false
// with a reason ("path: what went wrong"); none of these reports success it did not see.

// Replaces path with contents so that a crash at any moment leaves either the old file or the
// new one: write a temporary beside it (a name of this write's own, path + TemporaryInfix + ...),
// flush it to disk, rename it over the old one. False (and a reason in error) when it could not
// be written; the old file is then untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view contents, std::string& error);
inline constexpr const char* TemporaryInfix = ".tmp-";
// Removes the temporaries of path that killed runs left behind (files only). Only for a writer
// that knows no other is at work on path (one that holds its folder's lock).
void RemoveStaleTemporaries(const std::filesystem::path& path);

// Creates or truncates path and writes contents to it (screenshots, which may go to any file,
// devices included). A regular file is flushed to disk before success is reported.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view contents, std::string& error);

// Writes contents to a new file beside original named original + "." + tag + "-" + unix seconds,
// with "-2", "-3"... added when that name is taken, so no earlier copy is ever overwritten.
// The name written, or empty with a reason in error.
std::filesystem::path WriteCopyAside(const std::filesystem::path& original, std::string_view tag,
                                     std::string_view contents, std::string& error);

// Moves original to a new name chosen as WriteCopyAside chooses it, never over another file.
std::filesystem::path MoveAside(const std::filesystem::path& original, std::string_view tag,
                                std::string& error);

// Appends one line to a regular file (a link is followed to one; anything else is refused, a
// named pipe never waited on); false with a reason on failure. The line always starts a line of
// its own, and a failed append takes back what part of it was written.
bool AppendLine(const std::filesystem::path& path, std::string_view line, std::string& error);

} // namespace engine
