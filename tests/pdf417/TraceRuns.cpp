#include "TraceRuns.h"

#include "pdf417/RunWalker.h"

namespace pdf417_test {

int TraceRuns(const vestrel::pdf417::CStdDataObject& data, int x0, int y0, int x1, int y1,
			  std::span<unsigned char> runs)
{
	if (runs.empty())
		return 0;
	// The last slot is kept for the terminating 0; a line with more runs than fit is cut short.
	const std::size_t limit = runs.size() - 1;
	std::size_t count = 0;
	vestrel::pdf417::ForEachRun(data.m_pImage.get(), static_cast<std::size_t>(data.m_nStride), x0, y0, x1, y1,
								[&](unsigned int length) {
									if (count == limit)
										return false;
									runs[count++] = static_cast<unsigned char>(length);
									return true;
								});
	runs[count] = 0;
	return static_cast<int>(count);
}

} // namespace pdf417_test
