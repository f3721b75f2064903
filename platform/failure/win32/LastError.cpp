// Windows implementation of the last error: the thread's own, GetLastError and SetLastError.
#include "platform/failure/LastError.h"

#include "platform/failure/win32/WindowsApi.h"

namespace platform {

int getLastError() { return static_cast<int>(GetLastError()); }
void setLastError(int code) { SetLastError(static_cast<DWORD>(code)); }

}  // namespace platform
