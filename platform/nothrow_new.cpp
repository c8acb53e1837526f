// The array forms of new and delete, on malloc and free.
//
// The library's own non-throwing new[] calls the throwing one and catches
// its bad_alloc. With the heap exhausted there is no memory left to throw
// that exception in either, and the runtime terminates the program instead
// of returning the null pointer. The non-throwing form here uses no
// exception unless a new-handler throws one; the others go with it, so that
// every block they hand out is freed the way it was obtained.

#include <cstdlib>
#include <new>

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    for (;;) {
        if (void* block = std::malloc(size > 0 ? size : 1))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            return nullptr;
        try {
            handler();
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
}

void* operator new[](std::size_t size)
{
    if (void* block = operator new[](size, std::nothrow))
        return block;
    throw std::bad_alloc();
}

void operator delete[](void* block) noexcept
{
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
