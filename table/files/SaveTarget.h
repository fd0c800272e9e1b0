#pragma once

#include <string>

namespace quorvel {

// Each system's files header (PosixFiles.h, WinFiles.h) defines it.
struct SaveTarget;

// Finds the file that path names for this user, as the system follows it (its links
// included, with every refusal the system makes), and the folder and name where a new
// file can take its place; an existing table is held against writers from then until the
// save ends, and measured only once it is. "Cannot create file %s" when the user may not
// write it (a read-only one included), it is no regular file, or a writer keeps it.
void findSaveTarget(const std::string& path, SaveTarget& target);

} // namespace quorvel
