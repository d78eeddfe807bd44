#pragma once
// The resource folder's list of pictures: a "_picture_sizes.txt" at its root, one line per
// picture ("Characters/Ninja/Run/Ninja_Run_0.png 131 201", the path relative to the root, then
// width and height) and one per folder setting (the path of the folder's "_sprite.json", a space
// and the file's text on one line), in folder and frame order. The web build sends one with its
// first download, so the sprite lists the scene builds know every picture, its size and its
// folder's settings without opening a file per picture or folder, and before the pictures the
// menu does not show have arrived at all. A folder without the list reads every picture's header
// and every folder setting from its files.
//
// A folder the list names holds exactly the pictures it names, with the setting it gives (or
// none), and its files are not looked at (the list is made from the same files, so it names
// them all); a listed picture counts as there, whether its file is yet or not. Its pixels are
// decoded from the file when it is first drawn, which reports by name a picture that never came
// or does not match its size. A folder the list does not name is read from the disk as without a
// list. A line that reads as neither is reported and skipped.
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

struct ListedFolder {
    std::vector<ListedPicture> pictures;  // in the list's order
    std::optional<std::string> settings;  // the text of its "_sprite.json", if it has one
};

// The key both caches and the list use for a file or folder: its absolute, normal path, without
// a trailing separator.
std::string PictureKey(const std::filesystem::path& path);

// What the current resource root's list says of the folder with this key; null when the root
// has no list or the list names no picture there.
const ListedFolder* ListedFolderOf(const std::string& folderKey);

// The listed size of the picture with this key; nothing when it is not listed.
std::optional<ListedPicture> ListedSize(const std::string& fileKey);

// The files of every listed picture under folder, in name order; none when the current root
// has no list.
std::vector<std::filesystem::path> ListedPicturesUnder(const std::filesystem::path& folder);

}  // namespace eng
