#pragma once
// The message of the exception of class Thrown that a call throws; empty when it
// throws none. Any other exception goes on to the test.

#include <string>

namespace testing_support {

template <class Thrown, class Call>
std::string thrownText(Call call) {
    try {
        call();
    } catch (const Thrown& e) {
        return e.getMessage();
    }
    return "";
}

}  // namespace testing_support
