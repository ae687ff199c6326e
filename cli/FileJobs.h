#pragma once
// Running one job per file on several threads while the results come out in the order of the files.

#include <cstddef>
#include <functional>

namespace vestrel::cli {

/// Calls `work(i)` for every i below `count` on up to `threads` threads (at least one) and `done(i)` on the
/// calling thread in the order 0, 1, 2, ..., each as soon as its work and every earlier one has finished.
void RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
				const std::function<void(std::size_t)>& done);

} // namespace vestrel::cli
