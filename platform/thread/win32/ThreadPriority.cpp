// Thread priority as Win32 priority levels; only Windows-specific code belongs in this file.
#include "platform/thread/ThreadPriority.h"

#include "platform/failure/win32/WindowsApi.h"

namespace platform::thread {

bool lowerCurrentThreadPriority() { return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL) != 0; }

}  // namespace platform::thread
