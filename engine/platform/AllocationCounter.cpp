#include "engine/platform/AllocationCounter.h"

#include <cerrno>
#include <cstddef>

// The counting layer stands in front of the GNU C library's allocator, through the entry
// points it exports for exactly this use. Sanitizers bring their own allocator instead.
// GCC names a sanitizer build by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define IRONSHIFT_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define IRONSHIFT_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__GLIBC__) && !defined(IRONSHIFT_SANITIZED_ALLOCATOR)
#define IRONSHIFT_COUNT_ALLOCATIONS 1
#endif

#ifdef IRONSHIFT_COUNT_ALLOCATIONS

namespace {
// Initial-exec: the allocator is entered before any lazy thread-local setup could run.
__attribute__((tls_model("initial-exec"))) thread_local std::uint64_t allocations = 0;
} // namespace

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);

void* malloc(std::size_t size) noexcept {
    ++allocations;
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    ++allocations;
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) noexcept {
    ++allocations;
    return __libc_realloc(pointer, size);
}

void free(void* pointer) noexcept {
    __libc_free(pointer);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
    ++allocations;
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    ++allocations;
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    ++allocations;
    void* pointer = __libc_memalign(alignment, size);
    if (!pointer && size != 0)
        return ENOMEM;
    *out = pointer;
    return 0;
}
}

namespace engine {

std::uint64_t AllocationCounter::Total() {
    return allocations;
}

bool AllocationCounter::Available() {
    return true;
}

} // namespace engine

#else

namespace engine {

std::uint64_t AllocationCounter::Total() {
    return 0;
}

bool AllocationCounter::Available() {
    return false;
}

} // namespace engine

#endif
