#pragma once

// The store's file: a SQLite database of one table, opened and checked, mended where it can be, and written one
// transaction per save (SettingsSqlite.cpp, which says how). The store (SettingsStore.cpp) knows it through these.

#include <memory>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

namespace platform::settings_sqlite {

// The backing of the store file at path: the database read whole; or, where it cannot be written, what it holds,
// read into memory; or nothing at all. What the opening had to do to the file is told in opening.
std::unique_ptr<SettingsBacking> OpenFileBacking(const std::string& path, SettingsOpening& opening);
// Whether an opening could write at path now: the file and its folder, or the folder it would be made in.
bool LooksWritable(const std::string& path);
// The file a path names, through any symbolic links.
std::string RealPath(const std::string& path);
// While set, the lines an opening would log are kept here instead.
extern std::vector<std::string>* heldLines;

} // namespace platform::settings_sqlite
