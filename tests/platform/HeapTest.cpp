#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// The sanitizers bring allocators of their own, whose heaps these tests do not describe.
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define SYSTEM_HEAP 1
#else
#define SYSTEM_HEAP 0
#endif

namespace {

// Big blocks that come and go between those that stay would leave holes in the heap that it never hands back, so
// each comes from the system and goes back to it, also after a bigger one went.
TEST(HeapTest, BigBlocksComeFromTheSystemAndGoBackToItEvenAfterABiggerOneWent)
{
#if !SYSTEM_HEAP
    GTEST_SKIP() << "the allocator is not the system's own";
#else
    malloc_trim(0); // no room in the heap that a big block could be cut from
    for (const size_t bytes : {size_t{12} << 20, size_t{24} << 20, size_t{12} << 20}) {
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

// The renderer frees a few megabytes at the heap's top each frame and takes them again the next: they stay in the heap
// rather than go back to the system and be faulted in anew.
TEST(HeapTest, AFewMegabytesFreedAtTheHeapsTopStayForTheNextFrame)
{
#if !SYSTEM_HEAP
    GTEST_SKIP() << "the allocator is not the system's own";
#else
    constexpr size_t kBlock = size_t{64} << 10;
    constexpr int kBlocks = 64; // 4 MB, each block well under the size that comes from the system
    malloc_trim(0);
    std::vector<void*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(std::malloc(kBlock));
        ASSERT_NE(blocks.back(), nullptr);
        static_cast<volatile char*>(blocks.back())[0] = 1;
    }
    const size_t heap = mallinfo2().arena;
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
        std::free(*it);
    EXPECT_EQ(mallinfo2().arena, heap) << "the heap's top was given back";
#endif
}

} // namespace
