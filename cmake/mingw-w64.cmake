# The Windows build: Debian's mingw-w64 (POSIX thread model) for 64-bit Windows.
# Programs link libgcc, libstdc++ and winpthread statically, so an .exe runs under
# Wine without DLLs beside it; tests run under Wine (cmake/wine-run.sh), and the
# libraries Debian ships only as sources come from scripts/windows-deps.sh:
#
#   bash scripts/windows-deps.sh build/windows-deps
#   bash scripts/build.sh build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTAMBLIX_PLATFORM=win32
#
# TAMBLIX_WINDOWS_DEPS names that folder (default: build/windows-deps of the sources).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TAMBLIX_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAMBLIX_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAMBLIX_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TAMBLIX_MINGW}-windres)

get_filename_component(tamblix_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
if(NOT TAMBLIX_WINDOWS_DEPS)
  if(DEFINED ENV{TAMBLIX_WINDOWS_DEPS})
    set(TAMBLIX_WINDOWS_DEPS "$ENV{TAMBLIX_WINDOWS_DEPS}")
  else()
    set(TAMBLIX_WINDOWS_DEPS "${tamblix_source_dir}/build/windows-deps")
  endif()
endif()
set(TAMBLIX_WINDOWS_DEPS "${TAMBLIX_WINDOWS_DEPS}" CACHE PATH "the folder scripts/windows-deps.sh built")
# try_compile projects see the folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAMBLIX_WINDOWS_DEPS)

# Libraries and headers come from mingw's own tree and the dependency folder only.
set(CMAKE_FIND_ROOT_PATH /usr/${TAMBLIX_MINGW} "${TAMBLIX_WINDOWS_DEPS}/gtest" "${TAMBLIX_WINDOWS_DEPS}/minizip")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh")
