#pragma once
// Marks the per-pixel loops that run over whole pictures on every attempt.

/// With GCC on x86-64 such a loop gets an AVX2 clone next to the baseline one, chosen once at load
/// time by the CPU it runs on; elsewhere it is an ordinary function.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define VESTREL_PIXEL_LOOP __attribute__((target_clones("avx2", "default")))
#else
#define VESTREL_PIXEL_LOOP
#endif
