#pragma once

namespace quorvel::test {

// Makes the system refuse calls to this process and its children from then on, through a
// seccomp filter, as a file system or a system without the call would: for a child
// process that tries what a save does then. false (errno set) where no filter can be set.

// Unnamed files (O_TMPFILE) fail with EOPNOTSUPP, as on a file system without them (FUSE's,
// vfat).
bool refuseUnnamedFiles();
// Every call of the system call number fails with error.
bool refuseSyscall(long number, int error);

} // namespace quorvel::test
