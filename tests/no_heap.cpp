// A heap that has nothing to give: linked into a test build of a program
// with -Wl,--wrap=malloc, it makes every malloc of the program's own code
// fail, the one under its array allocation included.

#include <cstddef>

extern "C" void* __wrap_malloc(std::size_t)
{
    return nullptr;
}
