// Windows only: COM for the calling thread, single-threaded apartment.
#include "platform/xml/ComInitializer.h"

#include "platform/failure/SystemErrors.h"
#include "platform/xml/win32/Msxml.h"

namespace windows::com {

ComInitializer::ComInitializer() {
    const HRESULT result = CoInitialize(nullptr);
    // S_FALSE: the thread was initialised before; it still takes its uninitialise.
    if (result != S_OK && result != S_FALSE) {
        throw ComInitializerException("Could not initializes the COM library using 'CoInitialize'. " +
                                      SystemErrors::map(static_cast<int>(GetLastError())));
    }
}

ComInitializer::~ComInitializer() { CoUninitialize(); }

}  // namespace windows::com
