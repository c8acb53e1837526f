# Floating point of the 32-bit x86 builds, the same for Windows and Linux:
# x87 arithmetic with its 64-bit significand, and every assignment to a float
# variable stored to memory, so that it rounds to single precision there and
# then (GCC keeps values in the wider registers otherwise).
set(CMAKE_CXX_FLAGS_INIT "-march=i686 -mfpmath=387 -ffloat-store")
