// The device list: /dev/video* capture nodes in number order, named by their driver's card name.

#include "CameraDS.h"
#include "V4l2Calls.h"
#include "platform/Utf8.h"

#include <linux/videodev2.h>

#include <fcntl.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>

namespace vestrel {

namespace {

/// A capture node; `name` is none when the node exists but cannot be queried.
struct Device
{
	std::string path;
	std::optional<std::u16string> name;
};

/// The number N of a "videoN" entry, or none for any other entry.
std::optional<unsigned> VideoNodeNumber(const std::string& entry)
{
	constexpr std::string_view prefix = "video";
	if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0)
		return std::nullopt;
	unsigned number = 0;
	const char* first = entry.data() + prefix.size();
	const char* last = entry.data() + entry.size();
	const auto [end, ec] = std::from_chars(first, last, number);
	if (ec != std::errc() || end != last)
		return std::nullopt;
	return number;
}

/// Queries one node: false when it is a node of another kind (metadata, output), which is not listed.
bool Query(const std::string& path, Device& device)
{
	const V4l2Calls& calls = CurrentV4l2Calls();
	device.path = path;
	const int fd = calls.open(path.c_str(), O_RDWR | O_NONBLOCK);
	if (fd < 0)
		return true;
	v4l2_capability cap{};
	const bool queried = XIoctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
	calls.close(fd);
	if (!queried)
		return true;
	const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
	if (!(caps & V4L2_CAP_VIDEO_CAPTURE))
		return false;
	const char* card = reinterpret_cast<const char*>(cap.card);
	device.name = Utf8ToWide(std::string_view(card, strnlen(card, sizeof cap.card)));
	return true;
}

/// The capture devices up to and including position `last` (all of them when negative).
std::vector<Device> ListDevices(int last = -1)
{
	std::vector<std::pair<unsigned, std::string>> nodes;
	for (const std::string& entry : CurrentV4l2Calls().listDevices())
		if (const auto number = VideoNodeNumber(entry))
			nodes.emplace_back(*number, "/dev/" + entry);
	std::sort(nodes.begin(), nodes.end());

	std::vector<Device> devices;
	for (const auto& node : nodes) {
		Device device;
		if (Query(node.second, device))
			devices.push_back(std::move(device));
		if (last >= 0 && devices.size() > std::size_t(last))
			break;
	}
	return devices;
}

} // namespace

int CCameraDS::DeviceCount()
{
	return static_cast<int>(ListDevices().size());
}

std::u16string CCameraDS::DeviceName(int index)
{
	if (index < 0)
		return {};
	const std::vector<Device> devices = ListDevices(index);
	if (std::size_t(index) >= devices.size() || !devices[std::size_t(index)].name)
		return {};
	return *devices[std::size_t(index)].name;
}

bool CCameraDS::BindDevice(int index, std::string& device)
{
	const std::vector<Device> devices = ListDevices(std::max(index, 0));
	if (devices.empty())
		return false;
	if (index >= 0 && std::size_t(index) < devices.size() && devices[std::size_t(index)].name)
		device = devices[std::size_t(index)].path;
	return true;
}

} // namespace vestrel
