// One scan, two platforms: the demo product scans the same real Wine prefix once
// as the Windows program under Wine and once as the Linux program on the prefix's
// files, and both must suggest the same things, with the same ids, texts and order.
// The Windows product folder that scripts/package-windows.sh lays out scans the
// same way, in normal mode: its definitions are signed by the Windows build's
// publisher's tool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/JsonValue.h"
#include "tests/app/ProgramRun.h"
#include "tests/support/WinePrefixTest.h"

namespace {

namespace fs = std::filesystem;

// Values that point to files that are gone and one that is there, planted by
// Wine's reg as the demo prefix holds them.
const char* const PLANTING[] = {
    "@echo off",
    R"(reg add "HKLM\Software\Microsoft\Windows\CurrentVersion\Run" /v RemovedUpdater /d "\"C:\Program Files\Removed App\updater.exe\" /background" /f)",
    R"(reg add "HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\removed.exe" /ve /d "C:\Program Files\Removed App\removed.exe" /f)",
    R"(reg add "HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs" /v "C:\Program Files\Removed App\shared.dll" /t REG_DWORD /d 1 /f)",
    R"(reg add "HKLM\Software\Classes\OldFile\DefaultIcon" /ve /d "C:\Program Files\Removed App\old.ico,1" /f)",
    R"(reg add "HKCU\Software\Microsoft\Windows\CurrentVersion\Run" /v GoneTray /t REG_EXPAND_SZ /d "%%SystemRoot%%\gone-tray.exe" /f)",
    R"(reg add "HKCU\Software\Demo Vendor\Recent" /v File1 /d "C:\users\Public\Documents\gone-report.doc" /f)",
    R"(reg add "HKCU\Software\Demo Vendor\Recent" /v Notepad /d "C:\windows\notepad.exe" /f)",
};

// Each suggestion as "section id text", in the order the report lists them.
std::vector<std::string> suggestions(const testing_support::JsonValue& report) {
    std::vector<std::string> lines;
    for (const char* section : {"registry", "hosts", "files"})
        for (const testing_support::JsonValue& record : report[section].items)
            lines.push_back(std::string(section) + " " + record["id"].text + " " + record["text"].text);
    return lines;
}

class TwoPlatformScan : public testing_support::WinePrefixTest {
protected:
    void SetUp() override {
        if (std::string(TAMBLIX_WINDOWS_CLI).empty()) TAMBLIX_SKIP_WITHOUT_PEER("mingw-w64 is missing");
        WinePrefixTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(fs::exists(TAMBLIX_WINDOWS_CLI)) << TAMBLIX_WINDOWS_CLI << " is missing: build the Windows build";
        testing_support::copyDemoProduct(product, scratch.path() / "demo-prefix");
        fs::copy_file(TAMBLIX_WINDOWS_CLI, product / "tamblix-cli.exe");
        // The demo's HOSTS file: redirections the demo definitions name.
        fs::copy_file(scratch.path() / "demo-prefix/drive_c/windows/system32/drivers/etc/hosts",
                      prefix / "drive_c/windows/system32/drivers/etc/hosts", fs::copy_options::overwrite_existing);
        // The file scan walks a small drive d: holding the demo's files, not Wine's own c:.
        fs::copy(scratch.path() / "demo-prefix/drive_c", scratch.path() / "drive_d", fs::copy_options::recursive);
        fs::create_directory_symlink(scratch.path() / "drive_d", prefix / "dosdevices/d:");
        std::string batch;
        for (const char* line : PLANTING) batch += std::string(line) + "\r\n";
        const fs::path plant = scratch.write("plant.bat", batch);
        ASSERT_EQ(testing_support::runWine(prefix, "cmd /c \"" + testing_support::driveZPath(plant) + "\""), 0);
    }

    fs::path product = scratch.path() / "product";

    // The scan of d: by the Windows program in the product folder, under Wine.
    testing_support::JsonValue windowsScan(const fs::path& folder) {
        std::string output;
        const int exitCode = testing_support::runWine(
            prefix,
            "\"" + testing_support::driveZPath(folder / "tamblix-cli.exe") + "\" scan --json --drives d:", &output);
        EXPECT_EQ(exitCode, 1) << output;  // runWine waits for Wine's server to end
        return testing_support::parseJson(output);
    }
    testing_support::JsonValue linuxScan() {
        const testing_support::ProgramResult linux = testing_support::runProgram(
            product / "tamblix-cli", {"scan", "--json", "--drives", "d:"}, scratch.path(), prefix);
        EXPECT_EQ(linux.exitCode, 1) << linux.output << linux.errors;
        return testing_support::parseJson(linux.output);
    }
};

TEST_F(TwoPlatformScan, TheWindowsAndTheLinuxProgramSuggestTheSame) {
    const testing_support::JsonValue onWindows = windowsScan(product);
    const testing_support::JsonValue onLinux = linuxScan();
    EXPECT_EQ(onWindows["state"].text, "scan-finished");
    EXPECT_EQ(onLinux["state"].text, "scan-finished");
    const std::vector<std::string> windowsSuggestions = suggestions(onWindows);
    EXPECT_EQ(windowsSuggestions, suggestions(onLinux));
    EXPECT_EQ(onWindows["suggestions"].number, onLinux["suggestions"].number);
    // The planted values are among them.
    std::string all;
    for (const std::string& line : windowsSuggestions) all += line + "\n";
    for (const char* planted :
         {"updater.exe", "removed.exe", "shared.dll", "old.ico", "gone-tray.exe", "gone-report.doc"})
        EXPECT_NE(all.find(planted), std::string::npos) << planted << " in\n" << all;
    EXPECT_EQ(all.find("notepad.exe"), std::string::npos) << all;
}

TEST_F(TwoPlatformScan, ThePackagedWindowsProductScansInNormalModeAsTheLinuxDemo) {
    const fs::path windowsBuild = fs::path(TAMBLIX_WINDOWS_CLI).parent_path().parent_path();
    const fs::path out = scratch.path() / "package";
    const testing_support::ProgramResult packaging =
        testing_support::runProgram("/bin/bash",
                                    {std::string(std::getenv("TAMBLIX_SOURCE_DIR")) + "/scripts/package-windows.sh",
                                     out.string(), windowsBuild.string()},
                                    scratch.path(), "");
    ASSERT_EQ(packaging.exitCode, 0) << packaging.output << packaging.errors;

    const fs::path folder = out / "tamblix";
    for (const char* file : {"tamblix.exe", "tamblix-cli.exe", "system/definitions.xml.tam",
                             "system/permanent-definitions.xml.tam", "system/definitions-sig.xml",
                             "system/publickey.dat", "system/banner.gif", "system/newwindow.gif", "system/icon.ico"})
        EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
    // The product carries no private key and no plain definitions.
    EXPECT_FALSE(fs::exists(folder / "system/definitions.xml"));
    const testing_support::ProgramResult listing = testing_support::runProgram(
        "/usr/bin/python3", {"-m", "zipfile", "-l", (out / "tamblix.zip").string()}, scratch.path(), "");
    ASSERT_EQ(listing.exitCode, 0) << listing.errors;
    for (const char* entry : {"tamblix/tamblix.exe", "tamblix/tamblix-cli.exe", "tamblix/system/definitions-sig.xml"})
        EXPECT_NE(listing.output.find(entry), std::string::npos) << entry << " in\n" << listing.output;
    EXPECT_EQ(listing.output.find(".pem"), std::string::npos) << listing.output;

    // A signature that did not verify would be a failed start, not a scan.
    EXPECT_EQ(suggestions(windowsScan(folder)), suggestions(linuxScan()));
}

}  // namespace
