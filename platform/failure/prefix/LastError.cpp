// Linux implementation of the last error: one code per thread, as Windows keeps it.
#include "platform/failure/LastError.h"

namespace platform {

namespace {
thread_local int lastError = 0;
}

int getLastError() { return lastError; }
void setLastError(int code) { lastError = code; }

}  // namespace platform
