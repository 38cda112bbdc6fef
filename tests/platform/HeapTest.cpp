#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Big blocks that come and go between those that stay would leave holes in the heap that it never hands back, so
// each comes from the system and goes back to it, also after a bigger one went.
TEST(HeapTest, BigBlocksComeFromTheSystemAndGoBackToItEvenAfterABiggerOneWent)
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the allocator is not the system's own";
#else
    for (const size_t bytes : {size_t{2} << 20, size_t{16} << 20, size_t{2} << 20}) {
        SCOPED_TRACE(bytes);
        const size_t before = mallinfo2().hblkhd;
        auto* block = static_cast<volatile char*>(std::malloc(bytes));
        ASSERT_NE(block, nullptr);
        block[bytes - 1] = 1;
        EXPECT_GE(mallinfo2().hblkhd, before + bytes) << "taken from the heap";
        std::free(const_cast<char*>(block));
        EXPECT_EQ(mallinfo2().hblkhd, before) << "kept by the allocator";
    }
#endif
}

} // namespace
