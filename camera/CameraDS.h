#pragma once
// A Video4Linux capture device as a source of single frames.

#include <string>

namespace vestrel {

/// One camera opened for live decoding; the listing operations need no open device.
class CCameraDS
{
public:
	CCameraDS() = default;
	virtual ~CCameraDS() = default;

	/// Number of capture devices (/dev/video* capture nodes), 0 when there are none.
	static int DeviceCount();
	/// The driver's card name of the device at `index`; empty when there is none or it cannot be queried.
	static std::u16string DeviceName(int index);
};

} // namespace vestrel
