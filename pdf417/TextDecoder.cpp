#include "pdf417/ByteGroup.h"
#include "pdf417/MacroBlock.h"
#include "pdf417/NumericGroup.h"
#include "pdf417/StdDataObject.h"
#include "pdf417/TextValue.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace vestrel::pdf417 {

namespace {

constexpr int kTextLatch = 900;
constexpr int kByteLatch = 901;
constexpr int kNumericLatch = 902;
constexpr int kByteShift = 913;
constexpr int kByteLatch6 = 924;
constexpr int kReaderInit = 921;
constexpr int kMacroTerminator = 922;
constexpr int kMacroOptionalField = 923;
constexpr int kEciGeneral = 925;      // + 1 codeword: ECI 810900 + c
constexpr int kEciUser = 926;         // + 2 codewords: ECI 900 × (c1 + 1) + c2
constexpr int kEciCharacterSet = 927; // + 1 codeword: ECI c
constexpr int kMacroControlBlock = 928;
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
	std::size_t Length() const { return m_length; }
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

/// Five codewords below 256 that end a 901 run are five single bytes: 901 leaves the bytes beyond the
/// last whole group of six unpacked, and 924 is the latch for data that has none.
bool IsSingleByteTail(const std::vector<int>& data, std::size_t start, std::size_t length, std::size_t end)
{
	if (length != kByteGroupMax || (start + length < end && data[start + length] < kFirstReserved))
		return false;
	for (std::size_t k = start; k < start + length; ++k)
		if (data[k] >= 256)
			return false;
	return true;
}

/// The ECI number an ECI codeword declares with its arguments at `args`.
int EciNumber(int codeword, const int* args)
{
	if (codeword == kEciGeneral)
		return 810900 + args[0];
	if (codeword == kEciUser)
		return 900 * (args[0] + 1) + args[1];
	return args[0];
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

	m_eciChanges.clear();
	m_macro.reset();
	Mode mode = Mode::Text;
	bool singleByteTail = false; // the byte mode came from 901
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
			singleByteTail = c == kByteLatch;
			++i;
		} else if (c == kMacroControlBlock) {
			// The Macro PDF417 control block holds the file's fields, not message text.
			m_macro = ReadMacroBlock(std::span<const int>(data).subspan(i + 1, n - (i + 1)));
			break;
		} else if (c == kReaderInit || c == kMacroTerminator || c == kMacroOptionalField) {
			++i;
		} else if (c == kEciGeneral || c == kEciUser || c == kEciCharacterSet) {
			// The mode and text sub-mode go on; only the character set of what follows changes.
			const std::size_t args = c == kEciUser ? 2 : 1;
			if (i + args >= n)
				break;
			const int eci = EciNumber(c, data.data() + i + 1);
			if (!m_eciChanges.empty() && m_eciChanges.back().offset == out.Length())
				m_eciChanges.back().eci = eci;
			else
				m_eciChanges.push_back({out.Length(), eci});
			i += 1 + args;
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
			std::string part;
			if (bytes && singleByteTail && IsSingleByteTail(data, i, length, n))
				for (const int codeword : group)
					part.push_back(static_cast<char>(codeword));
			else
				part = bytes ? ByteGroup(group) : NumericGroup(group);
			// A zero byte ends what a byte group contributes.
			for (const char byte : std::string_view(part).substr(0, bytes ? part.find('\0') : part.npos))
				out.Put(byte);
			i += length;
		}
	}
	out.Terminate();
	return true;
}

} // namespace vestrel::pdf417
