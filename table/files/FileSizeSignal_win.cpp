#include "table/files/FileSizeSignal.h"

namespace quorvel {

void ignoreFileSizeSignal() {} // no signal ends a write on Windows

} // namespace quorvel
