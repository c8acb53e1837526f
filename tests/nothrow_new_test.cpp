// The array new of the platform layer, on a malloc that fails as often as a
// test says: the new-handler is called until it makes room or gives up, and
// with no handler the non-throwing form returns null without an exception.

#include <cstddef>
#include <new>

#include <gtest/gtest.h>

namespace {

int failures_left = 0;

}  // namespace

extern "C" {
void* __real_malloc(std::size_t);

void* __wrap_malloc(std::size_t size)
{
    if (failures_left > 0) {
        failures_left--;
        return nullptr;
    }
    return __real_malloc(size);
}
}

namespace {

int handler_calls = 0;

void making_room()
{
    handler_calls++;
}

void giving_up()
{
    handler_calls++;
    throw std::bad_alloc();
}

class ArrayNew : public ::testing::Test {
protected:
    void SetUp() override { handler_calls = 0; }
    void TearDown() override
    {
        failures_left = 0;
        std::set_new_handler(nullptr);
    }
};

TEST_F(ArrayNew, WithoutAHandlerTheNonThrowingFormReturnsNull)
{
    failures_left = 1;
    EXPECT_EQ(operator new[](400, std::nothrow), nullptr);
    failures_left = 1;
    EXPECT_THROW((void)operator new[](400), std::bad_alloc);
}

TEST_F(ArrayNew, CallsTheHandlerUntilMallocSucceeds)
{
    std::set_new_handler(making_room);
    failures_left = 3;
    void* block = operator new[](400, std::nothrow);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(handler_calls, 3);
    operator delete[](block);
}

TEST_F(ArrayNew, AHandlerThatGivesUpMakesItReturnNull)
{
    std::set_new_handler(giving_up);
    failures_left = 1;
    EXPECT_EQ(operator new[](400, std::nothrow), nullptr);
    EXPECT_EQ(handler_calls, 1);
}

TEST_F(ArrayNew, ZeroBytesGiveDistinctBlocks)
{
    void* a = operator new[](0, std::nothrow);
    void* b = operator new[](0, std::nothrow);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(b, nullptr);
    EXPECT_NE(a, b);
    operator delete[](a);
    operator delete[](b);
}

}  // namespace
