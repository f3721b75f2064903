/*
 * Exercises the Win32 registry service against the real registry. Each test gets a key of its own,
 * made in SetUp and removed with its whole tree in TearDown. Values go in through the layer's
 * writer or straight through RegSetValueExA. They come back through the layer's reader or through
 * reg query run as a separate program. The tests cover how stored types convert to RegistryData,
 * the layer's exception texts for missing keys and values, refused writes on a key opened for
 * reading, the settings store's integers, and a key the system serves without enumeration.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "platform/failure/SystemErrors.h"
#include "platform/failure/win32/WindowsApi.h"
#include "platform/registry/RegistryConstants.h"
#include "platform/registry/RegistryExceptions.h"
#include "platform/registry/TinyConfig.h"
#include "platform/registry/win32/Win32RegistryService.h"
#include "tests/support/ThrownText.h"

using namespace windows::registry;

namespace {

using testing_support::thrownText;

// A key of its own below HKEY_CURRENT_USER\Software for each test, removed with
// everything below it at the end.
class Win32Registry : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // A random number in the name keeps concurrent or leftover runs from sharing a key.
        subkey = "Software\\TamblixTest" + std::to_string(seed());
        fullName = "HKEY_CURRENT_USER\\" + subkey;
        // substr(9) drops the leading Software and its backslash (eight letters plus one), because
        // the new key is created below the opened Software key; the temporary key from software()
        // lives until the end of this statement.
        key = registry.createWriter(software().get())->createSubkey(subkey.substr(9), ACCESS_ALL);
    }
    void TearDown() override {
        // The layer's handle is closed before SHDeleteKeyA removes the key and everything below
        // it.
        key.reset();
        SHDeleteKeyA(HKEY_CURRENT_USER, subkey.c_str());
    }
    std::unique_ptr<RegistryKey> software() { return registry.openKey(ROOT_CURRENT_USER, "Software", ACCESS_ALL); }

    // What Wine's own reg.exe prints for the key and everything below it.
    std::string regQuery() const {
        std::string output;
        // With /s, reg query lists the key and all its subkeys; if the pipe cannot be opened, the
        // function returns an empty text.
        std::FILE* pipe = _popen(("reg query \"" + fullName + "\" /s").c_str(), "r");
        if (!pipe) return output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        _pclose(pipe);
        return output;
    }
    // Plants a value of any type and size, as other programs may store it.
    void plant(const std::string& name, DWORD type, const std::string& bytes) const {
        // The raw Win32 call lets types and sizes be planted that the layer itself would never
        // write.
        ASSERT_EQ(RegSetValueExA(static_cast<HKEY>(key->getHandle()), name.c_str(), 0, type,
                                 reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size())),
                  ERROR_SUCCESS);
    }


    win32::RegistryServiceImpl registry;
    std::string subkey;
    std::string fullName;
    std::unique_ptr<RegistryKey> key;
};

// Written through the layer, read back by another program of the system.
TEST_F(Win32Registry, ValuesWrittenAreWhatRegQueryReads) {
    auto writer = registry.createWriter(key.get());
    // The backslash is stored as it stands, and reg query must show it unchanged.
    writer->setString("Text", "a b\\c");
    writer->setDword("Number", 0x12345678, TYPE_DWORD);
    // A uint32_t RegistryData is stored as REG_DWORD, which reg query shows as 0x7.
    writer->setValue("Data", RegistryData(std::uint32_t{7}));
    auto child = writer->createSubkey("Child", ACCESS_SET_VALUE);
    EXPECT_EQ(child->getFullName(), fullName + "\\Child");
    // An empty value name sets the key's default value.
    registry.createWriter(child.get())->setString("", "default");
    child->flush();

    const std::string output = regQuery();
    EXPECT_NE(output.find("Text    REG_SZ    a b\\c"), std::string::npos) << output;
    EXPECT_NE(output.find("Number    REG_DWORD    0x12345678"), std::string::npos) << output;
    EXPECT_NE(output.find("Data    REG_DWORD    0x7"), std::string::npos) << output;
    EXPECT_NE(output.find(fullName + "\\Child"), std::string::npos) << output;
    EXPECT_NE(output.find("REG_SZ    default"), std::string::npos) << output;

    // deleteValue removes one value, and deleteSubkeyTree removes Child with everything below it;
    // Text must survive both.
    writer->deleteValue("Number");
    writer->deleteSubkeyTree("Child");
    const std::string after = regQuery();
    EXPECT_EQ(after.find("Number"), std::string::npos) << after;
    EXPECT_EQ(after.find("Child"), std::string::npos) << after;
    EXPECT_NE(after.find("Text"), std::string::npos) << after;
}

// The stored types become RegistryData as the layer defines, whoever stored them.
TEST_F(Win32Registry, StoredValuesConvertByTheirType) {
    // A string with its terminator and one without it both read as abc.
    plant("sz", REG_SZ, std::string("abc\0", 4));
    plant("unterminated", REG_SZ, "abc");
    // A multi-string keeps its inner terminators but loses the final one: five bytes in, four
    // characters out.
    plant("multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5));
    // The fifteen bytes are the twelve of %SystemRoot%, then the backslash, x and the terminator;
    // reading expands the variable.
    plant("expand", REG_EXPAND_SZ, std::string("%SystemRoot%\\x\0", 15));
    plant("short", REG_DWORD, "abc");
    plant("binary", REG_BINARY, "\x0a\xff");
    plant("quad", REG_QWORD, std::string(8, '\1'));
    auto reader = registry.createReader(key.get());
    EXPECT_EQ(reader->readValue("sz").getString(), "abc");
    EXPECT_EQ(reader->readValue("unterminated").getString(), "abc");
    EXPECT_EQ(reader->readValue("multi").getString(), std::string("a\0b\0", 4));
    char windows[platform::win32::WIN_MAX_PATH + 1] = {};
    GetWindowsDirectoryA(windows, sizeof windows);
    // The comparison ignores case.
    EXPECT_TRUE(_stricmp(reader->readValue("expand").getString().c_str(), (std::string(windows) + "\\x").c_str()) == 0)
        << reader->readValue("expand").getString();
    // Three bytes are too few for a DWORD, so the value reads as invalid instead of throwing.
    EXPECT_TRUE(reader->readValue("short").isInvalid());
    // Binary data converts to upper-case hex, two digits per byte.
    EXPECT_EQ(reader->readValue("binary").toString(), "0AFF");
    // REG_QWORD, type 11, has no conversion, so reading it throws with the full value name.
    EXPECT_EQ(thrownText<RegistryUnexpectedTypeException>([&] { reader->readValue("quad"); }),
              "An unsupported registry type was encountered.\nThe actual type was 11.\nProblem occured with key:" +
                  fullName + "\\quad\n");

    std::vector<std::string> names;
    for (const auto& [name, data] : reader->enumValues()) names.push_back(name);
    std::sort(names.begin(), names.end());
    // The enumeration leaves quad out, so six names remain rather than seven.
    EXPECT_EQ(names, (std::vector<std::string>{"binary", "expand", "multi", "short", "sz", "unterminated"}));
    EXPECT_EQ(reader->valueNames().size(), names.size());
    const auto raw = reader->readRawValue("sz");
    EXPECT_EQ(raw.type, TYPE_SZ);
    // The string planted through the ANSI call comes back as UTF-16, two bytes per character
    // including the terminator: 8 bytes for abc.
    EXPECT_EQ(raw.bytes, (std::vector<std::uint8_t>{'a', 0, 'b', 0, 'c', 0, 0, 0}));
}

TEST_F(Win32Registry, SubkeysAreListedAndMissingEntriesFailWithTheLayersTexts) {
    auto writer = registry.createWriter(key.get());
    writer->createSubkey("one", 0);
    writer->createSubkey("two", 0);
    auto reader = registry.createReader(key.get());
    // The two subkeys are listed in the order one, two.
    EXPECT_EQ(reader->enumSubkeys(), (std::list<std::string>{"one", "two"}));
    EXPECT_FALSE(reader->valueExists("absent"));
    // An empty subkey opens the root itself, named by its full root name.
    EXPECT_EQ(registry.openKey(ROOT_CURRENT_USER, "", ACCESS_READ)->getFullName(), "HKEY_CURRENT_USER");

    // Every not-found text ends with two newlines and the system's text for ERROR_FILE_NOT_FOUND.
    const std::string notFound = "\n\n" + SystemErrors::map(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(thrownText<RegistryKeyNotFoundException>(
                  [&] { registry.openKey(ROOT_CURRENT_USER, subkey + "\\absent", ACCESS_READ); }),
              "Error when opening a registry key, the key doesn't exist. Key: " + fullName + "\\absent" + notFound);
    EXPECT_EQ(
        thrownText<RegistryValueNotFoundException>([&] { reader->readValue("absent"); }),
        "Error when reading a registry key, the value doesn't exist. Entry: '" + fullName + "\\absent'" + notFound);
    EXPECT_EQ(thrownText<RegistryValueNotFoundException>([&] { writer->deleteValue("absent"); }),
              "Error when deleteing the registry value. The value did not exist. Entry: '" + fullName + "\\absent'" +
                  notFound);
    EXPECT_EQ(thrownText<RegistryKeyNotFoundException>([&] { writer->deleteSubkeyTree("absent"); }),
              "Error when deleting the 'absent' registry key using 'SHDeleteKey'. The key did not exist. Complete "
              "key: '" +
                  fullName + "'" + notFound);
    // 0x80000010 is not a root the layer can name, so it fails with the value in hex in the text.
    EXPECT_EQ(thrownText<RegistryException>([&] { registry.openKey(0x80000010u, "x", ACCESS_READ); }),
              "Unable to convert the key '80000010' to a registry key string.");
}

TEST_F(Win32Registry, AKeyOpenedForReadingRefusesWrites) {
    // The key is opened with ACCESS_READ only, so the system refuses the write with
    // ERROR_ACCESS_DENIED.
    auto readOnly = registry.openKey(ROOT_CURRENT_USER, subkey, ACCESS_READ);
    EXPECT_EQ(
        thrownText<RegistryAccessDeniedException>([&] { registry.createWriter(readOnly.get())->setString("x", "y"); }),
        "Error when setting a registry value, access is denied. Value: '" + fullName + "\\x'\n\n" +
            SystemErrors::map(ERROR_ACCESS_DENIED));
}

TEST_F(Win32Registry, TheSettingsStoreKeepsIntegers) {
    // The settings store is rooted at the test's key, given by its full name with a trailing
    // backslash.
    util::tinyconfig::TinyConfigImpl settings(registry, fullName + "\\");
    settings.setInt("Left", -20);
    EXPECT_EQ(settings.getInt("Left"), -20);
    // -20 is stored as a DWORD in two's complement: 2^32 - 20 = 0xffffffec.
    EXPECT_NE(regQuery().find("Left    REG_DWORD    0xffffffec"), std::string::npos);
}

TEST_F(Win32Registry, PerformanceTextKeysHoldNothingToWalk) {
    // The system serves these keys through a performance data handle, which takes no enumeration.
    auto key = registry.openKey(ROOT_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Perflib\\009",
                                ACCESS_READ);
    auto reader = registry.createReader(key.get());
    // Both walks must succeed on this key: subkeys come back empty, and enumerating values does
    // not throw.
    EXPECT_TRUE(reader->enumSubkeys().empty());
    EXPECT_NO_THROW(reader->enumValues());
}

}  // namespace
