#include "base/largepages.h"

#include <cstdint>
#include <cstdlib>
#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace {

constexpr std::uintptr_t LargePage = 2 << 20;

std::uintptr_t roundUp(std::uintptr_t value)
{
    return (value + LargePage - 1) & ~(LargePage - 1);
}

} // namespace

void preferLargePages(void *data, qsizetype size)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    // Only the large pages wholly inside the buffer: the memory around it is not the caller's.
    const auto begin = roundUp(reinterpret_cast<std::uintptr_t>(data));
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size)) & ~(LargePage - 1);
    if (size > 0 && begin < end)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE); // a hint: a refusal changes nothing
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)

void *allocateBuffer(std::size_t bytes)
{
    if (bytes < LargeBufferSize)
        return ::operator new(bytes);
    // Mapped a large page more than needed, then cut to start and end at large-page boundaries.
    const std::size_t size = roundUp(bytes);
    void *const mapped = mmap(nullptr, size + LargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const auto aligned = roundUp(start);
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::uintptr_t after = start + size + LargePage - (aligned + size))
        munmap(reinterpret_cast<void *>(aligned + size), after);
    madvise(reinterpret_cast<void *>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void *>(aligned);
}

void freeBuffer(void *data, std::size_t bytes)
{
    if (bytes < LargeBufferSize)
        ::operator delete(data);
    else
        munmap(data, roundUp(bytes));
}

#else

void *allocateBuffer(std::size_t bytes)
{
    return ::operator new(bytes);
}

void freeBuffer(void *data, std::size_t)
{
    ::operator delete(data);
}

#endif
