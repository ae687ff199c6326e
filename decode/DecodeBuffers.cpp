#include "DecodeBuffers.h"

#include "kit/PixelBuffer.h"
#include "platform/HugePages.h"

#include <utility>

namespace vestrel {

namespace {

/// Larger buffers are let go: the peak memory of a picture counts for more than the page faults of a new buffer,
/// and a camera frame's buffer (640 × 480 to 1280 × 720) is still kept.
constexpr std::size_t kLarge = std::size_t{1} << 20;

/// The buffer the thread's last DecodeBuffers left, with its capacity.
struct LeftBuffer
{
	std::unique_ptr<unsigned char[]> image;
	std::size_t capacity = 0;
	~LeftBuffer() { t_leftGone = true; }
	/// Set once the thread's buffer is gone: DecodeBuffers of thread-local objects destroyed later free theirs.
	static thread_local bool t_leftGone;
};
thread_local bool LeftBuffer::t_leftGone = false;
thread_local LeftBuffer t_left;

} // namespace

DecodeBuffers::~DecodeBuffers()
{
	if (m_image && m_capacity <= kLarge && !LeftBuffer::t_leftGone && m_capacity >= t_left.capacity) {
		t_left.image = std::move(m_image);
		t_left.capacity = m_capacity;
	}
}

std::unique_ptr<unsigned char[]> DecodeBuffers::TakeImage(std::size_t size)
{
	if ((!m_image || m_capacity < size) && !LeftBuffer::t_leftGone && t_left.image && t_left.capacity >= size) {
		m_image = std::move(t_left.image);
		m_capacity = std::exchange(t_left.capacity, 0);
	}
	if (!m_image || m_capacity < size) {
		m_image.reset();
		m_image = std::make_unique_for_overwrite<unsigned char[]>(size);
		m_capacity = size;
		AdviseHugePages(m_image.get(), size);
	}
	m_lent = m_capacity;
	m_capacity = 0;
	return std::move(m_image);
}

void DecodeBuffers::GiveBackImage(std::unique_ptr<unsigned char[]> image)
{
	if (!image)
		return;
	m_image = std::move(image);
	m_capacity = m_lent;
}

void DecodeBuffers::ReleaseLargeImage()
{
	if (m_capacity > kLarge) {
		m_image.reset();
		m_capacity = 0;
	}
}

void DecodeBuffers::ReleaseImage()
{
	m_image.reset();
	m_capacity = 0;
}

} // namespace vestrel
