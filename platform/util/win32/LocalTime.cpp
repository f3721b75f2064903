// Windows implementation of the local time: localtime_s fills the caller's buffer.
#include "platform/util/LocalTime.h"

#include "platform/failure/Assertion.h"

namespace util {

std::tm localTimeNow() {
    std::tm parts{};
    const std::time_t now = std::time(nullptr);
    const bool converted = localtime_s(&parts, &now) == 0;
    TAMBLIX_ASSERT(converted);
    return parts;
}

}  // namespace util
