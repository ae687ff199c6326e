#include "AttemptGrays.h"

#include "Luminance.h"

#include "kit/BilinearRows.h"
#include "kit/PixelView.h"
#include "kit/Resample.h"

#include <new>
#include <vector>

namespace vestrel {

namespace {

/// The attempt's target, its mode cleared when the attempt runs on the loaded picture after all.
AttemptTarget Settled(const kit::Picture& loaded, AttemptTarget target)
{
	if (!target.mode || !kit::ResampleAccepted(loaded, target.width, target.height) ||
		(target.width == loaded.width() && target.height == loaded.height()))
		return {loaded.width(), loaded.height(), std::nullopt};
	return target;
}

} // namespace

AttemptGrays::AttemptGrays(kit::Picture loaded, bool keepPicture)
	: m_loaded(std::move(loaded)), m_width(m_loaded.width()), m_height(m_loaded.height()), m_keepPicture(keepPicture)
{
	// Decided while the picture is there: whether a resampling is accepted depends on its format.
	for (int attempt = 0; attempt < kStillAttempts; ++attempt)
		m_targets[std::size_t(attempt)] = Settled(m_loaded, StillAttemptTarget(attempt, m_width, m_height));
}

GrayImage AttemptGrays::For(int attempt)
{
	const AttemptTarget& target = Target(attempt);
	try {
		if (!target.mode)
			m_last = LoadedGray();
		else if (*target.mode == kit::ResampleMode::Bilinear)
			m_last = Bilinear(target.width, target.height);
		else
			m_last = Nearest(target.width, target.height);
	} catch (const std::bad_alloc&) {
		// As a resampling refused for want of memory: the attempt runs at the loaded size.
		m_last = LoadedGray();
	}
	return m_last;
}

GrayImage AttemptGrays::LoadedGrayAlone()
{
	const GrayImage grey = For(1);
	if (!grey.data)
		return grey;
	m_scratch = kit::PixelBuffer();
	m_doubled = false;
	m_loadedGray.shrink_to_fit();
	if (!m_keepPicture)
		m_loaded = kit::Picture();
	m_last = {m_loadedGray.data(), m_width, m_height};
	return m_last;
}

void AttemptGrays::ReleaseDoubled()
{
	if (!m_doubled)
		return;
	LoadedGray();
	m_loadedGray.shrink_to_fit();
}

MarkedPoint AttemptGrays::ToLoaded(MarkedPoint point) const
{
	return Rescaled(point, m_last.width, m_last.height, m_width, m_height);
}

ImageSampling AttemptGrays::Sampling(int attempt) const
{
	const AttemptTarget& target = Target(attempt);
	if (!target.mode || (m_last.width == m_width && m_last.height == m_height))
		return {};
	// The resampling's own factors and taps (kit/resample), on rows stored bottom-up.
	const double sx = double(float(m_width) / float(m_last.width));
	const double sy = double(float(m_height) / float(m_last.height));
	if (*target.mode == kit::ResampleMode::Bilinear)
		return {{sx, 0}, {sy, double(m_height) - 1 - sy * (double(m_last.height) - 1)}};
	// Each pixel shows the stored pixel below its tap, on average half a pixel before it.
	return {{sx, -0.5}, {sy, double(m_height) - 0.5 - sy * (double(m_last.height) - 1)}};
}

GrayImage AttemptGrays::LoadedGray()
{
	if (!m_loadedReady && m_width != 0) {
		if (m_doubled) {
			kit::ShrinkDoubledPlane(m_scratch.data(), m_width, m_height);
			m_loadedGray = std::move(m_scratch);
			m_loadedGray.reserve(std::size_t{m_width} * m_height); // its size now, in the storage it had
			m_doubled = false;
		} else {
			m_loadedGray.reserve(std::size_t{m_width} * m_height);
			FillGray(kit::TopDownView(m_loaded), {m_loadedGray.data(), m_loadedGray.size()});
		}
		m_loadedReady = true;
	}
	return {m_width ? m_loadedGray.data() : nullptr, m_width, m_height};
}

GrayImage AttemptGrays::Bilinear(uint32_t width, uint32_t height)
{
	m_scratch.reserve(std::size_t{width} * height);
	const bool doubling = uint64_t{width} == uint64_t{m_width} * 2 && uint64_t{height} == uint64_t{m_height} * 2;
	// A grey frame doubles as a plane: its colours and palette search would give back the same greys.
	if (doubling && kit::IsGreyRamp(m_loaded)) {
		kit::DoubleGreyPlane(m_loaded, m_scratch.data());
	} else {
		kit::BilinearRows rows(m_loaded, width, height);
		std::vector<uint8_t> line(std::size_t{width} * 3);
		for (uint32_t t = 0; t < height; ++t) {
			rows.TopDownRow(t, line.data());
			FillGrayRow24(line.data(), m_scratch.data() + std::size_t{t} * width, width);
		}
	}
	m_doubled = doubling;
	// The doubled grey image holds the loaded one: the colour picture is needed no more.
	if (m_doubled && !m_keepPicture) {
		m_loaded = kit::Picture();
		// Kept for a next picture, its block would stay beside the doubled planes through the largest attempt.
		kit::ReleaseSpareBlocks();
	}
	return {m_scratch.data(), width, height};
}

GrayImage AttemptGrays::Nearest(uint32_t width, uint32_t height)
{
	// The same pixels picked from the loaded grey image: a palette index and its grey travel together.
	const GrayImage loaded = LoadedGray();
	m_scratch.reserve(std::size_t{width} * height);
	kit::NearestPlane(loaded.data, loaded.width, loaded.height, m_scratch.data(), width, height);
	return {m_scratch.data(), width, height};
}

} // namespace vestrel
