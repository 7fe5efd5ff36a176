// Lets go of the mapped pages of the embedded data: POSIX and the dynamic loader's view of the
// loaded files, no toolkit.
#include "platform/posix/embeddedpages.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "platform/embedded.h"

namespace plat {

namespace {

struct Span {
    uintptr_t first = 0;
    uintptr_t last = 0;  // one past the end
};

// Whether the span lies inside one segment of a loaded file that is read-only and backed by
// the file's own bytes: pages there can be dropped and read again unchanged.
int inReadOnlySegment(dl_phdr_info* info, size_t, void* arg) {
    const Span& s = *static_cast<const Span*>(arg);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_LOAD || (ph.p_flags & PF_W)) continue;
        const uintptr_t start = info->dlpi_addr + ph.p_vaddr;
        const uintptr_t end = start + ph.p_filesz;
        if (s.first >= start && s.last <= end) return 1;
    }
    return 0;
}

// The whole pages of the installed table's data, or an empty span when they may not be dropped.
Span releasableSpan(const EmbeddedResource* table, size_t count) {
    Span data{UINTPTR_MAX, 0};
    for (size_t i = 0; i < count; ++i) {
        if (!table[i].data || table[i].size == 0) continue;
        const uintptr_t a = reinterpret_cast<uintptr_t>(table[i].data);
        if (a < data.first) data.first = a;
        if (a + table[i].size > data.last) data.last = a + table[i].size;
    }
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (data.last <= data.first || pageSize <= 0) return {};
    if (!dl_iterate_phdr(inReadOnlySegment, &data)) return {};
    const uintptr_t page = static_cast<uintptr_t>(pageSize);
    const Span whole{(data.first + page - 1) / page * page, data.last / page * page};
    return whole.last > whole.first ? whole : Span{};
}

}  // namespace

void releaseEmbeddedPages() {
    static const EmbeddedResource* knownTable = nullptr;
    static size_t knownCount = 0;
    static Span span;
    size_t count = 0;
    const EmbeddedResource* table = embeddedResources(&count);
    if (table != knownTable || count != knownCount) {
        knownTable = table;
        knownCount = count;
        span = table ? releasableSpan(table, count) : Span{};
    }
    if (span.last > span.first)
        madvise(reinterpret_cast<void*>(span.first), span.last - span.first, MADV_DONTNEED);
}

}  // namespace plat
