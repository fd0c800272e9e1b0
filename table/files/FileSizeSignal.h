#pragma once

namespace quorvel {

// Past a file-size limit (ulimit -f) the system would end the program with SIGXFSZ part
// way through a write. Ignored, the write fails with EFBIG instead, and is told as a full
// disk is: a save puts the table back, the batch command's output fails as any failed
// write. Both programs call this as they start. Windows has no such signal.
void ignoreFileSizeSignal();

} // namespace quorvel
