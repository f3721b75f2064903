#pragma once
// Windows only: the security of a new file that its owner alone may open (the
// current user, with full access), its DACL protected from the folder's inherited
// entries. The attributes point into the object, which therefore stays in place.

#include <vector>

#include "platform/failure/win32/WindowsApi.h"

namespace platform::win32 {

class OwnerOnlySecurity {
public:
    OwnerOnlySecurity() = default;
    OwnerOnlySecurity(const OwnerOnlySecurity&) = delete;
    OwnerOnlySecurity& operator=(const OwnerOnlySecurity&) = delete;

    // False, with the last error set, when the user or the descriptor cannot be had.
    bool prepare();
    SECURITY_ATTRIBUTES* attributes() { return &_attributes; }

private:
    std::vector<char> _user;  // TOKEN_USER of the process
    std::vector<char> _acl;
    SECURITY_DESCRIPTOR _descriptor{};
    SECURITY_ATTRIBUTES _attributes{};
};

}  // namespace platform::win32
