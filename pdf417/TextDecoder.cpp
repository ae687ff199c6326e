#include "pdf417/ByteGroup.h"
#include "pdf417/NumericGroup.h"
#include "pdf417/StdDataObject.h"
#include "pdf417/TextValue.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace pdf417 {

namespace {

constexpr int kTextLatch = 900;
constexpr int kByteLatch = 901;
constexpr int kNumericLatch = 902;
constexpr int kByteShift = 913;
constexpr int kByteLatch6 = 924;
constexpr int kFirstReserved = 900; // codewords from here on start no byte or numeric group
constexpr std::size_t kByteGroupMax = 5;
constexpr std::size_t kNumericGroupMax = 15;

enum class Mode { Text, Byte, Numeric };

/// Appends to the text buffer, always leaving room for the terminating zero. Every rule writes at most
/// three bytes per codeword it consumes, so nothing is ever cut; the bound makes that a guarantee.
class TextSink
{
public:
	explicit TextSink(std::vector<char>& buffer) : m_buffer(buffer) {}
	void Put(char c)
	{
		if (m_length + 1 < m_buffer.size())
			m_buffer[m_length++] = c;
	}
	void Terminate()
	{
		if (m_length < m_buffer.size())
			m_buffer[m_length] = 0;
	}

private:
	std::vector<char>& m_buffer;
	std::size_t m_length = 0;
};

/// Length of the run of codewords below 900 at `start`, at most `most` long, before `end`.
std::size_t GroupLength(const std::vector<int>& data, std::size_t start, std::size_t end, std::size_t most)
{
	std::size_t length = 0;
	while (length < most && start + length < end && data[start + length] < kFirstReserved)
		++length;
	return length;
}

} // namespace

bool CStdDataObject::DecodeText()
{
	if (m_nRows <= 0 || m_nColumns - 2 <= 0)
		return false;
	const std::size_t rows = static_cast<std::size_t>(m_nRows);
	const std::size_t columns = static_cast<std::size_t>(m_nColumns);
	if (m_pCodewords.size() < rows * columns)
		return false;

	// The data codewords: every row without its two row indicators.
	std::vector<int> data;
	data.reserve(rows * (columns - 2));
	for (std::size_t row = 0; row < rows; ++row)
		for (std::size_t column = 1; column + 1 < columns; ++column)
			data.push_back(m_pCodewords[row * columns + column]);
	const std::size_t k = data.size();

	m_pszText.clear();
	m_pszText.shrink_to_fit();
	m_pszText.assign(3 * k, 0);
	TextSink out(m_pszText);

	// The symbol length descriptor counts itself; the error-correction codewords after it are not read.
	const std::size_t n = data[0] <= 1 ? 0 : std::min(static_cast<std::size_t>(data[0]), k);

	Mode mode = Mode::Text;
	SubMode subMode = SubMode::Alpha;
	std::optional<SubMode> textShift;
	bool byteShift = false;
	for (std::size_t i = 1; i < n;) {
		const int c = data[i];
		if (c == kTextLatch) {
			mode = Mode::Text;
			subMode = SubMode::Alpha;
			textShift.reset();
			++i;
		} else if (c == kByteLatch || c == kByteLatch6) {
			mode = Mode::Byte;
			++i;
		} else if (c == kNumericLatch) {
			mode = Mode::Numeric;
			++i;
		} else if (c == kByteShift) {
			byteShift = true;
			++i;
		} else if (byteShift) {
			byteShift = false;
			if (const char byte = static_cast<char>(c & 0xFF))
				out.Put(byte);
			++i;
		} else if (mode == Mode::Text) {
			// Reserved codewords give c / 30 = 30, which is in no table and yields nothing.
			for (const int value : {c / 30, c % 30})
				if (const int character = TextValue(value, subMode, textShift); character >= 0)
					out.Put(static_cast<char>(character));
			++i;
		} else {
			const bool bytes = mode == Mode::Byte;
			const std::size_t length = GroupLength(data, i, n, bytes ? kByteGroupMax : kNumericGroupMax);
			if (length == 0) { // a reserved codeword: no group starts here, step past it
				++i;
				continue;
			}
			const std::span<const int> group(data.data() + i, length);
			const std::string part = bytes ? ByteGroup(group) : NumericGroup(group);
			// A zero byte ends what a byte group contributes.
			for (const char byte : std::string_view(part).substr(0, bytes ? part.find('\0') : part.npos))
				out.Put(byte);
			i += length;
		}
	}
	out.Terminate();
	return true;
}

} // namespace pdf417
