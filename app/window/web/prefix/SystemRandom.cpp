// Linux: OpenSSL's generator, seeded from the kernel.
#include "app/window/web/SystemRandom.h"

#include <openssl/rand.h>

#include <climits>

#include "app/window/web/WindowHostException.h"

namespace com::quorvex::products::tamblix::window {

std::vector<unsigned char> systemRandomBytes(std::size_t count) {
    std::vector<unsigned char> random(count);
    // RAND_bytes takes an int length, so larger counts are refused before the cast; any return
    // other than 1 counts as failure and throws instead of returning the buffer.
    if (count > INT_MAX || RAND_bytes(random.data(), static_cast<int>(count)) != 1)
        throw WindowHostException("The window's secret could not be made: the system has no random bytes to give.");
    return random;
}

}  // namespace com::quorvex::products::tamblix::window
