#include "FileJobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace vestrel::cli {

void RunInOrder(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work,
				const std::function<void(std::size_t)>& done)
{
	const std::size_t helpers = std::min<std::size_t>(std::max(threads, 1u), count);
	if (helpers <= 1) {
		for (std::size_t i = 0; i < count; ++i) {
			work(i);
			done(i);
		}
		return;
	}
	std::atomic<std::size_t> next{0};
	std::mutex mutex;
	std::condition_variable finished;
	std::vector<char> ready(count, 0);
	std::vector<std::jthread> pool;
	for (std::size_t t = 0; t < helpers; ++t)
		pool.emplace_back([&] {
			for (std::size_t i; (i = next.fetch_add(1)) < count;) {
				work(i);
				{
					const std::lock_guard lock(mutex);
					ready[i] = 1;
				}
				finished.notify_one();
			}
		});
	for (std::size_t i = 0; i < count; ++i) {
		std::unique_lock lock(mutex);
		finished.wait(lock, [&] { return ready[i] != 0; });
		lock.unlock();
		done(i);
	}
}

} // namespace vestrel::cli
