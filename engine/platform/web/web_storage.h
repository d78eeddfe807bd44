#pragma once
// Append-only logs in the page's localStorage, for what a desktop keeps as a file of lines in
// its data folder (the analytics lines). One item holds the lines joined by newlines; the
// oldest lines go once it passes `kMaxLines`, so a long-lived page never fills its quota.
#include <string>

namespace eng::web_storage {

inline constexpr int kMaxLines = 2000;

// Appends one line to the item `name`. False when the browser refuses the write.
bool AppendLine(const std::string& name, const std::string& line);
// The item's whole text ("" when absent).
std::string Read(const std::string& name);

}  // namespace eng::web_storage
