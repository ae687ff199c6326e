#include "LiveWorkers.h"

#include "LiveFrame.h"

#include "camera/AutoBuffer.h"
#include "camera/CameraDS.h"
#include "camera/CameraDllHelper.h"
#include "decode/DecoderPlugin.h"
#include "res/Strings.h"

#include <chrono>
#include <new>
#include <string_view>
#include <thread>

namespace vestrel {

namespace {

using res::kMessageChooseCamera;
using res::kMessageRefreshCameraList;
using res::kStatusCameraFailed;
using res::kStatusCameraOpened;
/// Pause of the plug-in worker when the library had no frame.
constexpr auto kNoFramePause = std::chrono::milliseconds(10);

DecoderPlugin LoadDecoder(bool wanted)
{
	return wanted ? DecoderPlugin::Load() : DecoderPlugin();
}

/// The buffer the plug-in's frames are copied into: 4 × width × height bytes, none when that is 0
/// or does not fit 32 bits.
uint32_t PluginFrameBytes(const CCameraDllHelper& camera)
{
	const uint64_t bytes = uint64_t{4} * camera.VideoWidth() * camera.VideoHeight();
	return bytes > UINT32_MAX ? 0 : uint32_t(bytes);
}

/// Whether a frame of the library's current size fits the buffer, so its copy cannot write past it.
bool FrameFits(const CCameraDllHelper& camera, const util::autoBuffer<unsigned char>& buffer)
{
	return uint64_t{4} * camera.VideoWidth() * camera.VideoHeight() <= buffer.m_nCount;
}

/// One frame; a frame that finds memory short is passed over rather than ending the run.
template <typename Decode>
void DecodeFrame(Decode decode)
{
	try {
		decode();
	} catch (const std::bad_alloc&) {
	}
}

void RunDirectShow(LiveDialog& dialog)
{
	const LiveSettings settings = dialog.SaveSettings();
	const int count = CCameraDS::DeviceCount();
	if (count == 0)
		return;
	const int selection = dialog.CameraSelection();
	if (selection == -1) {
		dialog.ShowMessage(std::u16string(kMessageChooseCamera));
		return;
	}
	CCameraDS camera;
	if (CCameraDS::DeviceName(selection) != settings.cameraName) {
		dialog.ShowMessage(std::u16string(kMessageRefreshCameraList));
		return;
	}

	const FrameSizeChooser chooser = [&dialog](const std::vector<std::pair<int, int>>& sizes, int current) {
		return dialog.ChooseFrameSize(sizes, current);
	};
	bool opened = false;
	// A device that opens but gives no first frame is passed over for the next one.
	for (int i = selection; i < count && !opened; ++i) {
		opened = camera.Open(i, settings.cameraProperty, chooser) && camera.GrabFrame();
		if (!opened)
			camera.Close();
	}
	if (!opened) {
		dialog.ShowStatus(std::u16string(kStatusCameraFailed));
		return;
	}
	dialog.ShowStatus(std::u16string(kStatusCameraOpened));
	dialog.DisableLiveControls();

	DecoderPlugin decoder = LoadDecoder(settings.extDecodeDll);
	const DecodeOptions options{decoder.entry(), BoxTextMode(dialog.SaveSettings().utf8), DecodeSettings::Live};
	LiveBuffers buffers;
	while (!dialog.StopRequested()) {
		const unsigned char* frame = camera.GrabFrame();
		DecodeFrame([&] { DecodeLiveFrame(dialog, buffers, camera, frame, options); });
	}
	decoder = DecoderPlugin();
	camera.Close();
}

void RunCameraDll(LiveDialog& dialog, const std::filesystem::path& library)
{
	const LiveSettings settings = dialog.SaveSettings();
	CCameraDllHelper camera(library);
	if (!camera.m_pfnInit || camera.m_pfnInit() == S_FALSE) {
		dialog.ShowStatus(std::u16string(kStatusCameraFailed));
		return;
	}
	dialog.DisableLiveControls();
	DecoderPlugin decoder = LoadDecoder(settings.extDecodeDll);
	{
		util::autoBuffer<unsigned char> buffer(PluginFrameBytes(camera));
		const DecodeOptions options{decoder.entry(), BoxTextMode(dialog.SaveSettings().utf8), DecodeSettings::Live};
		LiveBuffers buffers;
		while (!dialog.StopRequested()) {
			// A library without the copy export, or without a buffer, only ever pauses.
			if (buffer.m_nCount && camera.m_pfnCopyVideoData && FrameFits(camera, buffer) &&
				camera.m_pfnCopyVideoData(buffer.m_pBuffer.get()) == S_OK)
				DecodeFrame([&] { DecodeLiveFrame(dialog, buffers, camera, buffer, options); });
			else
				std::this_thread::sleep_for(kNoFramePause);
		}
		decoder = DecoderPlugin();
		if (camera.m_pfnUnInit)
			camera.m_pfnUnInit();
	}
}

} // namespace

// A worker ends by returning, whatever happens: an exception leaving a thread would end the program.
void DirectShowDecodeThread(LiveDialog& dialog)
{
	try {
		RunDirectShow(dialog);
	} catch (...) {
	}
}

void CameraDllDecodeThread(LiveDialog& dialog)
{
	try {
		RunCameraDll(dialog, DefaultCameraDllPath());
	} catch (...) {
	}
}

void CameraDllDecodeThread(LiveDialog& dialog, const std::filesystem::path& library)
{
	try {
		RunCameraDll(dialog, library);
	} catch (...) {
	}
}

} // namespace vestrel
