#include "pdf417/NumericGroup.h"

#include <cstdint>
#include <vector>

namespace vestrel::pdf417 {

namespace {

constexpr std::uint32_t kLimbBase = 1000000000; // nine decimal digits per limb
constexpr int kLimbDigits = 9;

} // namespace

// 15 codewords reach 900^15 (45 decimal digits): exact big-number arithmetic, least significant limb first.
std::string NumericGroup(std::span<const int> codewords)
{
	std::vector<std::uint32_t> limbs{0};
	for (const int codeword : codewords) {
		std::uint64_t carry = static_cast<std::uint32_t>(codeword);
		for (std::uint32_t& limb : limbs) {
			const std::uint64_t t = std::uint64_t{limb} * 900 + carry;
			limb = static_cast<std::uint32_t>(t % kLimbBase);
			carry = t / kLimbBase;
		}
		while (carry != 0) {
			limbs.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
			carry /= kLimbBase;
		}
	}

	std::string decimal = std::to_string(limbs.back());
	for (auto limb = limbs.rbegin() + 1; limb != limbs.rend(); ++limb) {
		const std::string part = std::to_string(*limb);
		decimal.append(static_cast<std::size_t>(kLimbDigits) - part.size(), '0');
		decimal += part;
	}
	// The leading digit is the 1 the encoder put in front so that leading zeros survive.
	return decimal.substr(1);
}

} // namespace vestrel::pdf417
