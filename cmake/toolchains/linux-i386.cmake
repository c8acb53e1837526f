# 32-bit x86 Linux programs from the host's GCC (g++-multilib), with the
# floating point of the 32-bit Windows build. Linked statically so that
# qemu-i386 runs them without a 32-bit loader or libraries. Being a cross
# build, it builds the programs only; the host's test suite runs them.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_CXX_COMPILER g++)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")

include(${CMAKE_CURRENT_LIST_DIR}/x87.cmake)
string(APPEND CMAKE_CXX_FLAGS_INIT " -m32")
