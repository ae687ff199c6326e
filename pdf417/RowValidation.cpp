#include "pdf417/RowValidation.h"

#include "pdf417/Patterns.h"

#include <array>
#include <cmath>

namespace vestrel::pdf417 {

namespace {

/// Rounds the eight runs of one group to module widths in place; true when they add up to a codeword's modules.
bool NormaliseGroup(unsigned char* group)
{
	int sum = 0;
	for (int k = 0; k < 8; ++k)
		sum += group[k];
	if (sum == 0) // only runs of whole multiples of 256 pixels: no module width to measure with
		return false;
	const double moduleWidth = sum / double(kCodewordModules);
	int widths = 0;
	for (int k = 0; k < 8; ++k) {
		const int w = static_cast<int>(std::floor(group[k] / moduleWidth + 0.5));
		group[k] = static_cast<unsigned char>(w);
		widths += w;
	}
	return widths == kCodewordModules;
}

bool IsStartPattern(const unsigned char* w)
{
	for (int k = 0; k < 8; ++k)
		if (w[k] != kStartPattern[static_cast<std::size_t>(k)])
			return false;
	return true;
}

bool IsOfCluster(const unsigned char* w, int rowIndex)
{
	return (w[0] - w[2] + w[4] - w[6] + 9) % 9 == 3 * (rowIndex % 3);
}

} // namespace

bool GroupPasses(unsigned char* group, bool firstGroup, int rowIndex)
{
	if (!NormaliseGroup(group))
		return false;
	return firstGroup ? IsStartPattern(group) : IsOfCluster(group, rowIndex);
}

void WriteRowString(unsigned char* runs, int from, int to)
{
	// The string overwrites the list from its start; it never overtakes the widths it is read from.
	int out = 0;
	for (int i = from; i < to && runs[i] != 0; ++i)
		runs[out++] = static_cast<unsigned char>('0' + runs[i]);
	runs[out] = 0;
}

bool ValidateRow(unsigned char* runs, int r, int rowIndex)
{
	int s = 0;
	while (s < r && runs[s] < 8)
		++s;
	if (s >= r || s + 8 > r)
		return false;

	int pos = s;
	for (; pos + 7 < r; pos += 8)
		if (!GroupPasses(runs + pos, pos == s, rowIndex))
			break;
	if (pos + 7 < r)
		return false;

	WriteRowString(runs, s + 8, pos);
	return true;
}

} // namespace vestrel::pdf417
