// Paths.h: Windows paths as Vennik builds and takes them apart: UTF-8 text,
// the backslash between folder and name (a slash is taken apart too, as
// Windows takes it).
#pragma once

#include <string>
#include <string_view>

// `name` in `folder`; empty when there is no folder (a place the system did
// not name stays no place, rather than becoming a path from the root).
inline std::string JoinPath(std::string_view folder, std::string_view name) {
    if (folder.empty()) return {};
    std::string path(folder);
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    path += name;
    return path;
}

// The file-name part of a path: what follows its last backslash or slash.
inline std::string_view FileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The folder part of a path, without the separator; empty when there is none.
inline std::string_view FolderOf(std::string_view path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}
