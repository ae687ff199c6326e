/*
 * Repairs a codeword stream or refuses it. The stream is read as a polynomial over GF(929) that
 * must be zero at 3^1 to 3^ecCount; the values found there are the syndromes. If any is nonzero,
 * Berlekamp-Massey turns them into a locator polynomial, whose roots give the bad positions, and
 * Forney's formula gives the amount to subtract at each. The repair is made on a copy and its
 * syndromes checked again before the caller's codewords are overwritten.
 */
#include "pdf417/ReedSolomon929.h"

#include <array>
#include <vector>

namespace vestrel::pdf417 {

namespace {

constexpr int kField = 929;
constexpr int kGenerator = 3; // a primitive element of GF(929)

struct Tables
{
	std::array<int, kField> exp{}; // exp[i] = 3^i, i < 928
	std::array<int, kField> log{};
	constexpr Tables()
	{
		int x = 1;
		for (int i = 0; i < kField - 1; ++i) {
			exp[static_cast<std::size_t>(i)] = x;
			log[static_cast<std::size_t>(x)] = i;
			x = x * kGenerator % kField;
		}
	}
};
constexpr Tables kTables;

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
int Exp(int power)
{
	// The remainder of a negative number is negative in C++, so the power is lifted into 0..927:
	// Exp(-1) reads exp[927] = 310, and 3 × 310 = 930 leaves 1.
	return kTables.exp[static_cast<std::size_t>(((power % (kField - 1)) + (kField - 1)) % (kField - 1))];
}
// Requires a nonzero argument: zero has no logarithm, and its table entry is just the initial 0.
int Inv(int a)
{
	return Exp(-kTables.log[static_cast<std::size_t>(a)]);
}

/// Polynomials with the constant term first.
using Poly = std::vector<int>;

int Evaluate(const Poly& p, int x)
{
	int value = 0;
	for (auto it = p.rbegin(); it != p.rend(); ++it)
		value = Add(Mul(value, x), *it);
	return value;
}

void Trim(Poly& p)
{
	while (p.size() > 1 && p.back() == 0)
		p.pop_back();
}

/// Position i of an n-codeword stream is the coefficient of x^(n-1-i); its locator is 3^(n-1-i).
int Locator(int n, int i)
{
	return Exp(n - 1 - i);
}

std::vector<int> Syndromes(std::span<const int> codewords, int ecCount)
{
	std::vector<int> s(static_cast<std::size_t>(ecCount));
	for (int j = 0; j < ecCount; ++j) {
		const int x = Exp(j + 1);
		int value = 0;
		for (const int c : codewords)
			value = Add(Mul(value, x), c);
		s[static_cast<std::size_t>(j)] = value;
	}
	return s;
}

bool AllZero(const std::vector<int>& s)
{
	for (const int v : s)
		if (v != 0)
			return false;
	return true;
}

} // namespace

bool CorrectCodewords(std::span<int> codewords, std::span<const int> erasures, int ecCount)
{
	const int n = static_cast<int>(codewords.size());
	const int rho = static_cast<int>(erasures.size());
	// Powers of 3 repeat after 928 steps, so in a longer stream two positions would share a
	// locator.
	if (ecCount < 2 || n <= ecCount || n >= kField || rho > ecCount - 2)
		return false;
	for (const int position : erasures)
		if (position < 0 || position >= n)
			return false;
	// Erased positions need a value in 0..928 too, because whatever they hold enters the
	// syndromes.
	for (const int c : codewords)
		if (c < 0 || c >= kField)
			return false;

	const std::vector<int> s = Syndromes(codewords, ecCount);
	if (AllZero(s))
		return true;

	// Berlekamp-Massey started from the erasure locator, so erasures and errors are found together.
	Poly lambda{1};
	// Each erasure multiplies lambda by (1 - Xx), X being its locator. A position listed twice
	// makes a double root, which the root count below refuses.
	for (const int position : erasures) {
		const int x = Locator(n, position);
		Poly next(lambda.size() + 1, 0);
		for (std::size_t k = 0; k < lambda.size(); ++k) {
			next[k] = Add(next[k], lambda[k]);
			next[k + 1] = Sub(next[k + 1], Mul(lambda[k], x));
		}
		lambda = std::move(next);
	}
	Poly b = lambda;
	int length = rho;
	for (int r = rho; r < ecCount; ++r) {
		int delta = 0;
		for (std::size_t k = 0; k < lambda.size() && static_cast<int>(k) <= r; ++k)
			delta = Add(delta, Mul(lambda[k], s[static_cast<std::size_t>(r) - k]));
		// The shift is due in every round, even when delta is zero and lambda stays as it is.
		b.insert(b.begin(), 0); // b = x·b
		if (delta == 0)
			continue;
		Poly t = lambda;
		if (t.size() < b.size())
			t.resize(b.size(), 0);
		for (std::size_t k = 0; k < b.size(); ++k)
			t[k] = Sub(t[k], Mul(delta, b[k]));
		// t already holds the update made with the old b, so b may now take the old lambda; lambda
		// itself must be replaced last.
		if (2 * length <= r + rho) {
			const int inverse = Inv(delta);
			b = lambda;
			for (int& v : b)
				v = Mul(v, inverse);
			length = r + 1 + rho - length;
		}
		lambda = std::move(t);
	}
	Trim(lambda);
	const int degree = static_cast<int>(lambda.size()) - 1;
	const int errors = length - rho;
	// With ecCount 8 and 2 erasures, 2 errors pass (4 + 2 = 6) and 3 are refused (6 + 2 = 8).
	if (degree != length || errors < 0 || 2 * errors + rho > ecCount - 2)
		return false;

	// Every root of the locator must be a position of this stream.
	std::vector<int> positions;
	for (int i = 0; i < n; ++i)
		if (Evaluate(lambda, Inv(Locator(n, i))) == 0)
			positions.push_back(i);
	if (static_cast<int>(positions.size()) != degree)
		return false;

	// Forney: e = -Ω(X⁻¹) / Λ'(X⁻¹), with Ω = S·Λ mod x^ecCount.
	Poly omega(static_cast<std::size_t>(ecCount), 0);
	// The first syndrome is taken at 3^1, so the formula needs no extra power of X.
	for (std::size_t i = 0; i < s.size(); ++i)
		for (std::size_t k = 0; k < lambda.size() && i + k < omega.size(); ++k)
			omega[i + k] = Add(omega[i + k], Mul(s[i], lambda[k]));
	Poly derivative;
	for (std::size_t k = 1; k < lambda.size(); ++k)
		derivative.push_back(Mul(lambda[k], static_cast<int>(k % kField)));
	std::vector<int> corrected(codewords.begin(), codewords.end());
	for (const int i : positions) {
		const int xInverse = Inv(Locator(n, i));
		const int denominator = Evaluate(derivative, xInverse);
		if (denominator == 0)
			return false;
		const int error = Sub(0, Mul(Evaluate(omega, xInverse), Inv(denominator)));
		corrected[static_cast<std::size_t>(i)] = Sub(corrected[static_cast<std::size_t>(i)], error);
	}
	if (!AllZero(Syndromes(corrected, ecCount)))
		return false;
	std::copy(corrected.begin(), corrected.end(), codewords.begin());
	return true;
}

} // namespace vestrel::pdf417
