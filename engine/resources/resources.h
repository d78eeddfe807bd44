#pragma once
// The game's resource folder: data files and sprite folders, addressed by paths relative to the
// folder, with '/' between parts and usually without an extension ("Datas/Difficults").
//
// A path that would leave the folder (an absolute path, or one with a ".." part) is refused with
// an error line. Images and sprites are in engine/resources/image.h and sprite.h.
//
// Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/image.h"
#include "engine/resources/sprite.h"

namespace eng {

// The folder all resource paths are relative to ("resources" in the working folder until set).
void SetResourceRoot(std::filesystem::path root);
const std::filesystem::path& ResourceRoot();

// The file or folder a resource path names under the root, exactly as given; nothing (and an
// error line) for a path that would climb out of the root.
std::optional<std::filesystem::path> ResourceFile(std::string_view path);

// The text of a text asset: tries `path`.json, then `path`.txt, then `path` itself. Nothing for
// a missing file (the caller decides whether that is a fault). A leading UTF-8 byte-order mark
// is dropped.
std::optional<std::string> LoadText(std::string_view path);
// The file LoadText(path) reads, found the same way; nothing when there is none. Lets a caller
// look at the file (its size) before it is read.
std::optional<std::filesystem::path> TextAssetFile(std::string_view path);

// Frame order: runs of digits compare as numbers ("Run_2" before "Run_10"), everything else by
// byte; names that only differ in leading zeros fall back to plain text order.
bool NaturalLess(std::string_view a, std::string_view b);

}  // namespace eng
