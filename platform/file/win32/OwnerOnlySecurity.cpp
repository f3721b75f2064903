// Windows only: the security descriptor of a file for its owner alone.
#include "platform/file/win32/OwnerOnlySecurity.h"

#include "platform/failure/win32/Win32Owner.h"

namespace platform::win32 {

namespace {

// Handle traits for the token owner: nullptr marks the empty handle and CloseHandle releases a
// token.
struct TokenTraits {
    using Handle = HANDLE;
    static Handle invalid() { return nullptr; }
    static bool release(Handle token) { return CloseHandle(token) != 0; }
};

}  // namespace

bool OwnerOnlySecurity::prepare() {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &opened)) return false;
    const Win32Owner<TokenTraits> token(opened);
    DWORD length = 0;
    // This first call only asks for the size: it fails by design and stores the bytes TOKEN_USER
    // needs in length, so a zero length means the token could not be read at all.
    GetTokenInformation(token.get(), TokenUser, nullptr, 0, &length);
    if (length == 0) return false;
    _user.resize(length);
    if (!GetTokenInformation(token.get(), TokenUser, _user.data(), length, &length)) return false;
    const PSID user = reinterpret_cast<TOKEN_USER*>(_user.data())->User.Sid;

    // The ACL header plus one ACE, whose SidStart field is overlaid by the SID itself; with an ACL
    // of 8 bytes, an ACE of 12 and a SID of 28 that is 8 + 12 - 4 + 28 = 44 bytes.
    const DWORD aclLength = sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + GetLengthSid(user);
    _acl.resize(aclLength);
    auto* acl = reinterpret_cast<ACL*>(_acl.data());
    if (!InitializeAcl(acl, aclLength, ACL_REVISION) || !AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, user))
        return false;
    // The descriptor holds a pointer to _acl, and SE_DACL_PROTECTED keeps the parent folder's
    // inheritable entries from being added to the file.
    if (!InitializeSecurityDescriptor(&_descriptor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&_descriptor, TRUE, acl, FALSE) ||
        !SetSecurityDescriptorControl(&_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return false;
    _attributes.nLength = sizeof _attributes;
    _attributes.lpSecurityDescriptor = &_descriptor;
    _attributes.bInheritHandle = FALSE;
    return true;
}

}  // namespace platform::win32
