#include "ErrorCorrection.h"

#include <vector>

namespace pdf417_test {

namespace {

constexpr int kField = 929;

int Add(int a, int b)
{
	return (a + b) % kField;
}
int Sub(int a, int b)
{
	return (a - b + kField) % kField;
}
int Mul(int a, int b)
{
	return a * b % kField;
}

} // namespace

void ComputeErrorCorrection(std::span<const int> data, std::span<int> ec)
{
	// Generator ∏ (x - 3^j), j = 1..k, highest coefficient first without its leading 1.
	const std::size_t k = ec.size();
	std::vector<int> g{1};
	int root = 1;
	for (std::size_t j = 1; j <= k; ++j) {
		root = Mul(root, 3);
		std::vector<int> next(g.size() + 1, 0);
		for (std::size_t i = 0; i < g.size(); ++i) {
			next[i] = Add(next[i], g[i]);
			next[i + 1] = Sub(next[i + 1], Mul(g[i], root));
		}
		g = std::move(next);
	}
	// Remainder of data·x^k divided by g, by long division.
	std::vector<int> remainder(k, 0);
	for (const int d : data) {
		const int factor = Add(d, remainder.empty() ? 0 : remainder[0]);
		for (std::size_t i = 0; i + 1 < k; ++i)
			remainder[i] = Sub(remainder[i + 1], Mul(factor, g[i + 1]));
		if (k > 0)
			remainder[k - 1] = Sub(0, Mul(factor, g[k]));
	}
	// data·x^k − remainder is a multiple of the generator.
	for (std::size_t i = 0; i < k; ++i)
		ec[i] = Sub(0, remainder[i]);
}

} // namespace pdf417_test
