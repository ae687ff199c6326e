// PBM, PGM and PPM (Netpbm's formats P1 to P6) read directly: the format is a short header and
// rows of samples, and Netpbm's own library ends the process on a bad file.

#include "Canvas.h"
#include "Readers.h"

#include "kit/StoredData.h"

#include <algorithm>
#include <optional>

namespace vestrel::kit::formats {

namespace {

enum class Kind { Bitmap, Grey, Colour };

/// What the header says, and where the samples start.
struct Header
{
	Kind kind = Kind::Grey;
	bool plain = false; ///< samples written as decimal text (P1 to P3)
	uint64_t width = 0;
	uint64_t height = 0;
	unsigned maxValue = 1;
	std::size_t dataStart = 0;
};

bool IsSpace(uint8_t c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

/// Reads the decimal fields of headers and plain rasters, skipping blanks and comments.
class TextCursor
{
public:
	TextCursor(std::span<const uint8_t> bytes, std::size_t position) : m_bytes(bytes), m_position(position) {}

	std::size_t position() const { return m_position; }

	void SkipBlanks()
	{
		while (m_position < m_bytes.size()) {
			if (m_bytes[m_position] == '#') {
				while (m_position < m_bytes.size() && m_bytes[m_position] != '\n' && m_bytes[m_position] != '\r')
					++m_position;
			} else if (IsSpace(m_bytes[m_position])) {
				++m_position;
			} else {
				break;
			}
		}
	}

	/// A number of at most `digits` digits (P1 rasters write pixels as single digits, unseparated).
	std::optional<uint64_t> Number(int digits)
	{
		SkipBlanks();
		uint64_t value = 0;
		int count = 0;
		while (count < digits && AtDigit()) {
			value = value * 10 + unsigned(m_bytes[m_position++] - '0');
			++count;
		}
		if (count == 0)
			return std::nullopt;
		return value;
	}

	bool AtDigit() const
	{
		return m_position < m_bytes.size() && m_bytes[m_position] >= '0' && m_bytes[m_position] <= '9';
	}

private:
	std::span<const uint8_t> m_bytes;
	std::size_t m_position;
};

std::optional<Header> ParseHeader(std::span<const uint8_t> bytes, std::string& problem)
{
	Header header;
	const uint8_t digit = bytes[1];
	header.plain = digit <= '3';
	header.kind = (digit == '1' || digit == '4')   ? Kind::Bitmap
				  : (digit == '2' || digit == '5') ? Kind::Grey
												   : Kind::Colour;
	TextCursor cursor(bytes, 2);
	// Nine digits hold any size the kit accepts; a longer number is refused as it is.
	uint64_t fields[3] = {0, 0, 1};
	const int count = header.kind == Kind::Bitmap ? 2 : 3;
	for (int i = 0; i < count; ++i) {
		const std::optional<uint64_t> field = cursor.Number(9);
		if (!field || cursor.AtDigit()) {
			problem = "incomplete header or a number too large";
			return std::nullopt;
		}
		fields[i] = *field;
	}
	const uint64_t maxValue = fields[2];
	if (maxValue < 1 || maxValue > 65535) {
		problem = "largest sample value " + std::to_string(maxValue) + " is outside 1 to 65535";
		return std::nullopt;
	}
	header.width = fields[0];
	header.height = fields[1];
	header.maxValue = unsigned(maxValue);
	// Exactly one blank ends the header of a raw file; its samples may start with a blank byte.
	header.dataStart = cursor.position() + 1;
	return header;
}

uint8_t Scaled(unsigned value, unsigned maxValue)
{
	return uint8_t((value * 255u + maxValue / 2) / maxValue);
}

/// The samples of the plain and raw rasters one after another; nullopt when the data ends or a value is out of range.
class SampleReader
{
public:
	SampleReader(std::span<const uint8_t> bytes, const Header& header)
		: m_bytes(bytes), m_header(header), m_text(bytes, header.dataStart), m_position(header.dataStart)
	{
	}

	std::optional<uint8_t> Next()
	{
		unsigned value = 0;
		if (m_header.plain) {
			const auto number = m_text.Number(m_header.kind == Kind::Bitmap ? 1 : 5);
			if (!number || *number > m_header.maxValue)
				return std::nullopt;
			value = unsigned(*number);
		} else {
			const std::size_t size = m_header.maxValue > 255 ? 2 : 1;
			if (m_bytes.size() < m_position + size)
				return std::nullopt;
			value = size == 2 ? unsigned(m_bytes[m_position]) << 8 | m_bytes[m_position + 1] : m_bytes[m_position];
			m_position += size;
			if (value > m_header.maxValue)
				return std::nullopt;
		}
		// In a bitmap 1 is black.
		return m_header.kind == Kind::Bitmap ? uint8_t(value ? 0 : 255) : Scaled(value, m_header.maxValue);
	}

private:
	std::span<const uint8_t> m_bytes;
	const Header& m_header;
	TextCursor m_text;
	std::size_t m_position;
};

/// Whether the file is long enough for the samples its header declares: raw rows take their exact size, plain ones at
/// least a character a sample. Checked before the picture is made, so that a few bytes cannot make it allocate.
bool HoldsTheSamples(std::span<const uint8_t> bytes, const Header& header)
{
	const uint64_t channels = header.kind == Kind::Colour ? 3 : 1;
	uint64_t rowBytes = header.width * channels;
	if (!header.plain)
		rowBytes = header.kind == Kind::Bitmap ? (header.width + 7) / 8 : rowBytes * (header.maxValue > 255 ? 2 : 1);
	const uint64_t available = bytes.size() - std::min<uint64_t>(bytes.size(), header.dataStart);
	// Within the pixel limit the product cannot wrap.
	return rowBytes != 0 && CanHold(available, rowBytes * header.height, Packing::Raw);
}

// Raw bitmaps pack eight pixels a byte, each row starting on a new byte; HoldsTheSamples has seen them all there.
void ReadRawBitmap(std::span<const uint8_t> bytes, const Header& header, Picture& picture)
{
	const std::size_t rowBytes = (header.width + 7) / 8;
	const uint8_t* source = bytes.data() + header.dataStart;
	for (uint32_t y = 0; y < header.height; ++y, source += rowBytes) {
		uint8_t* row = TopRow(picture, y);
		for (uint32_t x = 0; x < header.width; ++x)
			row[x] = (source[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
	}
}

} // namespace

LoadedPicture ReadPnm(std::span<const uint8_t> bytes, const LoadLimits& limits)
{
	if (bytes.size() < 3 || bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6')
		return Damaged("PNM", "no PBM, PGM or PPM signature");
	std::string problem;
	const std::optional<Header> header = ParseHeader(bytes, problem);
	if (!header)
		return Damaged("PNM", problem);
	const bool colour = header->kind == Kind::Colour;
	if (LoadedPicture refused = SizeProblem(header->width, header->height, colour ? 3 : 1, limits); refused.error)
		return refused;
	if (!HoldsTheSamples(bytes, *header))
		return Damaged("PNM", "the pixel data ends early");
	LoadedPicture result = BlankPicture(header->width, header->height, !colour, limits);
	if (result.error)
		return result;
	if (header->kind == Kind::Bitmap && !header->plain) {
		ReadRawBitmap(bytes, *header, result.picture);
		return result;
	}
	SampleReader samples(bytes, *header);
	const unsigned channels = colour ? 3 : 1;
	for (uint32_t y = 0; y < header->height; ++y) {
		uint8_t* row = TopRow(result.picture, y);
		for (uint32_t x = 0; x < header->width; ++x) {
			for (unsigned c = 0; c < channels; ++c) {
				const std::optional<uint8_t> sample = samples.Next();
				if (!sample)
					return Damaged("PNM", "the pixel data ends early or holds a value above the largest");
				// Files hold R, G, B; the kit B, G, R.
				row[x * channels + (colour ? 2 - c : 0)] = *sample;
			}
		}
	}
	return result;
}

} // namespace vestrel::kit::formats
