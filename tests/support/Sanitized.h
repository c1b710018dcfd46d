// Sanitized: whether this test build runs under AddressSanitizer or UndefinedBehaviorSanitizer,
// which makes it several times slower, so long end-to-end runs can be shortened there.
// Depends on: nothing.
#pragma once

namespace depot::testing {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif

}  // namespace depot::testing
