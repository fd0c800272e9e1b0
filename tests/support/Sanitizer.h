#pragma once

// QUORVEL_ASAN: 1 where the test program is built with AddressSanitizer, which maps
// terabytes of shadow memory, so that no address-space limit can hold it. gcc names it
// with a macro, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define QUORVEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVEL_ASAN 1
#endif
#endif
#ifndef QUORVEL_ASAN
#define QUORVEL_ASAN 0
#endif

// QUORVEL_TSAN: 1 where the test program is built with ThreadSanitizer, whose shadow
// memory no address-space limit can hold either.
#if defined(__SANITIZE_THREAD__)
#define QUORVEL_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUORVEL_TSAN 1
#endif
#endif
#ifndef QUORVEL_TSAN
#define QUORVEL_TSAN 0
#endif
