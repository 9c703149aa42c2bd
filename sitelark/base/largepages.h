#pragma once

#include <QtGlobal>
#include <cstddef>
#include <new>
#include <utility>

// Where the system hands out fresh memory one small page at a time, a buffer of some megabytes
// costs thousands of page faults when it is first written; backed by large pages it costs a few.

// Asks the system to back the large pages that lie wholly inside a buffer, not yet written, with
// large pages where it can. Systems without them are left as they are; contents do not change.
void preferLargePages(void *data, qsizetype size);

// Memory for a buffer of at least LargeBufferSize bytes, mapped on its own in whole large pages
// from a large-page boundary and asked to be backed by large pages (freed ones are kept a while
// for buffers of the same size); smaller buffers come from the heap as usual.
inline constexpr std::size_t LargeBufferSize = std::size_t(1) << 20;
void *allocateBuffer(std::size_t bytes);
void freeBuffer(void *data, std::size_t bytes);

// An allocator for std::vector that takes its memory from allocateBuffer, and leaves elements that
// resize() adds uninitialised when they have no constructor to run (as in a buffer of bytes about
// to be filled): clearing it first would write the fresh memory twice.
template <class T> struct LargeBufferAllocator
{
    using value_type = T;

    LargeBufferAllocator() = default;
    template <class U> LargeBufferAllocator(const LargeBufferAllocator<U> &) noexcept { }

    T *allocate(std::size_t n) { return static_cast<T *>(allocateBuffer(n * sizeof(T))); }
    void deallocate(T *p, std::size_t n) noexcept { freeBuffer(p, n * sizeof(T)); }

    template <class U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
    template <class U, class... Args> void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }

    template <class U> bool operator==(const LargeBufferAllocator<U> &) const noexcept { return true; }
};
