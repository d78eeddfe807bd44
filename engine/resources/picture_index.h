#pragma once
// The resource folder's list of picture sizes: a "_picture_sizes.txt" at its root, one line per
// picture ("Characters/Ninja/Run/Ninja_Run_0.png 131 201", the path relative to the root, then
// width and height), in folder and frame order. The web build sends one with its first download,
// so the sprite lists the scene builds know every picture and its size without opening a file
// per picture, and before the pictures the menu does not show have arrived at all. A folder
// without the list reads every picture's header from its file.
//
// A folder the list names holds exactly the pictures it names, and its files are not looked at
// (the list is made from the same files, so it names them all); a listed picture counts as
// there, whether its file is yet or not. Its pixels are decoded from the file when it is first
// drawn, which reports by name a picture that never came or does not match its size. A folder
// the list does not name is read from the disk as without a list. A line that does not read as
// a path and two positive sizes is reported and skipped.
//
// Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct ListedPicture {
    std::string fileName;  // "Ninja_Run_0.png"
    int width = 0, height = 0;
};

// The pictures the current resource root's list names directly in `folder` (a path under the
// root), in the list's order; null when the root has no list or the list has none there.
const std::vector<ListedPicture>* ListedPicturesIn(const std::filesystem::path& folder);

// The listed size of the picture `file` (a path under the root); nothing when it is not listed.
std::optional<ListedPicture> ListedSize(const std::filesystem::path& file);

// The key both caches and the list use for a file or folder: its absolute, normal path.
std::string PictureKey(const std::filesystem::path& path);

}  // namespace eng
