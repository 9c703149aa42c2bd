#include "base/largepages.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>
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

namespace {

// Freed mappings kept for the next buffers, as the heap keeps freed memory: a program that makes
// buffers of the same sizes again and again (a run after a run) writes no fresh memory the second
// time. Within MaxKept bytes, the latest kept first.
class KeptMappings
{
public:
    void *take(std::size_t size)
    {
        const std::lock_guard lock(m_mutex);
        for (auto at = m_kept.begin(); at != m_kept.end(); ++at) {
            if (at->size == size) {
                void *const data = at->data;
                m_bytes -= size;
                m_kept.erase(at);
                return data;
            }
        }
        return nullptr;
    }

    // Whether it kept the mapping.
    bool keep(void *data, std::size_t size)
    {
        const std::lock_guard lock(m_mutex);
        if (size > MaxKept)
            return false;
        m_kept.insert(m_kept.begin(), {data, size});
        m_bytes += size;
        while (m_bytes > MaxKept) {
            munmap(m_kept.back().data, m_kept.back().size);
            m_bytes -= m_kept.back().size;
            m_kept.pop_back();
        }
        return true;
    }

private:
    static constexpr std::size_t MaxKept = std::size_t(64) << 20;
    struct Mapping
    {
        void *data;
        std::size_t size;
    };
    std::mutex m_mutex;
    std::vector<Mapping> m_kept;
    std::size_t m_bytes = 0;
};

// Never destroyed: a buffer may be freed while the program's statics are being destroyed.
KeptMappings &keptMappings()
{
    static KeptMappings *const kept = new KeptMappings;
    return *kept;
}

} // namespace

void *allocateBuffer(std::size_t bytes)
{
    if (bytes < LargeBufferSize)
        return ::operator new(bytes);
    const std::size_t size = roundUp(bytes);
    if (void *const kept = keptMappings().take(size))
        return kept;
    // Mapped a large page more than needed, then cut to start and end at large-page boundaries.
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
    else if (!keptMappings().keep(data, roundUp(bytes)))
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
