#include "base/largepages.h"

#if defined(Q_OS_LINUX)
#include <cstdint>
#include <sys/mman.h>
#endif

void preferLargePages(void *data, qsizetype size)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    // Only the large pages that lie wholly inside the buffer: the memory around it is not ours.
    constexpr std::uintptr_t LargePage = 2 << 20;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + LargePage - 1) & ~(LargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size)) & ~(LargePage - 1);
    if (size > 0 && begin < end)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE); // a hint: a refusal changes nothing
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}
