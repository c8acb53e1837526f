// A heap that has nothing to give for an array: linked into a test build of a
// program, these replace the library's array allocation functions.

#include <cstddef>
#include <new>

void* operator new[](std::size_t, const std::nothrow_t&) noexcept
{
    return nullptr;
}

// The throwing form fails too, as it would with the heap exhausted.
void* operator new[](std::size_t)
{
    throw std::bad_alloc();
}
