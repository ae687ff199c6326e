#pragma once
// Working memory that one thread's decode attempts hand on to each other instead of allocating it afresh.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace vestrel {

/// The PDF417 stage's byte image, kept between attempts (the still scales, the live frames): a new
/// buffer for every attempt would be paid for in page faults each time.
class DecodeBuffers
{
public:
	DecodeBuffers() = default;
	/// Leaves a buffer of a few megabytes at most to the thread's next DecodeBuffers: a camera loop or a batch
	/// decodes picture after picture, and a buffer made anew for each costs its page faults every time.
	~DecodeBuffers();
	DecodeBuffers(const DecodeBuffers&) = delete;
	DecodeBuffers& operator=(const DecodeBuffers&) = delete;

	/// A buffer of at least `size` bytes, contents undefined; the caller owns it until it gives it back.
	std::unique_ptr<unsigned char[]> TakeImage(std::size_t size);
	/// Keeps a buffer from TakeImage for the next attempt; a null one is ignored.
	void GiveBackImage(std::unique_ptr<unsigned char[]> image);
	/// Frees a kept buffer of more than a megabyte: called before the reader library makes its own
	/// matrix of the same size, where the peak memory of a large picture counts for more than the page
	/// faults (on huge pages, a few) of allocating the next attempt's buffer anew.
	void ReleaseLargeImage();
	/// Frees the kept buffer whatever its size: the attempts that follow read pictures of other sizes.
	void ReleaseImage();

	/// How the owner of the attempt's grey image lets it go once the readers need only its black matrix (the
	/// still procedure's doubled image: 48 MB of a 12 MP photograph, beside the matrix and the copy of it the
	/// reader library's PDF417 detector makes). Empty when the image must stay.
	void SetPictureRelease(std::function<void()> release) { m_releasePicture = std::move(release); }
	/// Takes the release set, leaving none.
	std::function<void()> TakePictureRelease() { return std::exchange(m_releasePicture, {}); }

private:
	std::unique_ptr<unsigned char[]> m_image;
	std::size_t m_capacity = 0;
	std::size_t m_lent = 0; ///< capacity of the buffer out on loan
	std::function<void()> m_releasePicture;
};

} // namespace vestrel
