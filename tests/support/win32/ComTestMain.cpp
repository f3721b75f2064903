// The Windows build's test programs: the main thread uses the XML layer (MSXML
// through COM) in fixtures and in the code under test, so it holds a COM scope for
// the whole run, as the programs' start-up does.
#include <gtest/gtest.h>

#include "platform/xml/ComInitializer.h"

int main(int argc, char** argv) {
    const windows::com::ComInitializer com;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
