// Whether this build runs under the address sanitizer, whose allocator replaces the C library's:
// it is not safe in a child forked while another thread allocates, and it has no arenas.
#pragma once

namespace plat {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace plat
