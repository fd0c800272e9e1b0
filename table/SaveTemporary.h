#pragma once

#include "UniqueFd.h"

#include <string>
#include <string_view>

namespace quorvel::posix {

// The temporary files a save makes beside a table, ".NAME.quorvel-PID-N.tmp": hidden,
// and named so that a later save of the same table knows them for its own. A running save
// holds an exclusive flock on its temporary; one that nobody holds was left by a save that
// was killed, and the next save of the table removes it.

bool isTemporaryOf(std::string_view entry, const std::string& name);
// The longest name a temporary of name takes, to compare with the folder's limit.
std::size_t temporaryLength(const std::string& name);

// Creates a fresh named temporary of name in the folder and takes its lock. An invalid
// descriptor with errno set when the folder takes no new file.
UniqueFd createTemporary(int dirFd, const std::string& name, std::string& tempName);
// Gives fd, an unnamed file of the folder (O_TMPFILE), a fresh temporary name. Its lock
// must already be taken. false with errno set when it cannot.
bool linkAsTemporary(int fd, int dirFd, const std::string& name, std::string& tempName);

// Removes the temporaries of name in the folder that no running save holds.
void removeStaleTemporaries(int dirFd, const std::string& name);

} // namespace quorvel::posix
