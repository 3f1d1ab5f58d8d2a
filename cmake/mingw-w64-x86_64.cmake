# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX
# thread model, which std::thread and std::mutex need). Programs built with
# it run under Wine through scripts/wine-run.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(EW_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${EW_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${EW_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${EW_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${EW_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
