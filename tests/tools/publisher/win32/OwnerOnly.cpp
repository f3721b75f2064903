// Windows only: a file for its owner alone has a DACL that gives the current user
// full access and no one else any, the system itself apart (Wine shows the file's
// Unix permissions as such a DACL, with an entry for the system).
#include "tests/tools/publisher/OwnerOnly.h"

#include <vector>

#include "platform/failure/win32/WindowsApi.h"

namespace testing_support {

namespace {

std::vector<char> currentUser() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD length = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &length);
    std::vector<char> user(length);
    if (length == 0 || !GetTokenInformation(token, TokenUser, user.data(), length, &length)) user.clear();
    CloseHandle(token);
    return user;
}

std::vector<char> daclOf(const std::string& path) {
    DWORD length = 0;
    GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &length);
    std::vector<char> descriptor(length);
    if (length == 0 || !GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, descriptor.data(), length, &length))
        descriptor.clear();
    return descriptor;
}

}  // namespace

bool onlyItsOwnerMayOpen(const std::filesystem::path& file) {
    const std::vector<char> user = currentUser();
    std::vector<char> descriptor = daclOf(file.string());
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    ACL* acl = nullptr;
    if (user.empty() || descriptor.empty() ||
        !GetSecurityDescriptorDacl(descriptor.data(), &present, &acl, &defaulted) || !present || acl == nullptr)
        return false;
    const PSID owner = reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
    bool ownerHasAll = false;
    for (DWORD index = 0; index < acl->AceCount; ++index) {
        void* entry = nullptr;
        if (!GetAce(acl, index, &entry)) return false;
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if (EqualSid(sid, owner)) {
            ownerHasAll = ownerHasAll || (allowed->Mask & FILE_ALL_ACCESS) == FILE_ALL_ACCESS;
        } else if (!IsWellKnownSid(sid, WinLocalSystemSid)) {
            return false;
        }
    }
    return ownerHasAll;
}

}  // namespace testing_support
