// Windows: the system's preferred generator of CNG.
#include "app/window/web/SystemRandom.h"

#include <limits>

#include "app/window/web/WindowHostException.h"
#include "platform/failure/win32/WindowsApi.h"

namespace com::quorvex::products::tamblix::window {

std::vector<unsigned char> systemRandomBytes(std::size_t count) {
    std::vector<unsigned char> random(count);
    // BCryptGenRandom takes a ULONG length, so larger counts are refused before the cast. A null
    // algorithm handle with BCRYPT_USE_SYSTEM_PREFERRED_RNG selects the system's preferred
    // generator, and any failing status throws.
    if (count > std::numeric_limits<ULONG>::max() ||
        !BCRYPT_SUCCESS(
            BCryptGenRandom(nullptr, random.data(), static_cast<ULONG>(count), BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        throw WindowHostException("The window's secret could not be made: the system has no random bytes to give.");
    return random;
}

}  // namespace com::quorvex::products::tamblix::window
