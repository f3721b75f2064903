#pragma once
// Windows only: the registry's numbers as the Win32 headers give them.

#include <cstdint>

#include "platform/failure/win32/WindowsApi.h"
#include "platform/registry/RegistryConstants.h"

namespace windows::registry::win32 {

static_assert(ACCESS_READ == KEY_READ && ACCESS_SET_VALUE == KEY_SET_VALUE &&
              ACCESS_CREATE_SUB_KEY == KEY_CREATE_SUB_KEY);
static_assert(TYPE_SZ == REG_SZ && TYPE_EXPAND_SZ == REG_EXPAND_SZ && TYPE_BINARY == REG_BINARY &&
              TYPE_DWORD == REG_DWORD && TYPE_DWORD_BIG_ENDIAN == REG_DWORD_BIG_ENDIAN &&
              TYPE_MULTI_SZ == REG_MULTI_SZ);

// The predefined handle of a root key: its 32-bit value, sign-extended as the
// headers define it (HKEY_CURRENT_USER is (HKEY)(ULONG_PTR)(LONG)0x80000001).
inline HKEY rootHandle(std::uint32_t root) {
    return reinterpret_cast<HKEY>(static_cast<LONG_PTR>(static_cast<LONG>(root)));
}

}  // namespace windows::registry::win32
