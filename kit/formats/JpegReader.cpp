// JPEG through libjpeg-turbo's decompressor. libjpeg reports errors by a long jump, so everything
// it may jump over is plain data or lives in the job object outside the jumping frame.

#include "Canvas.h"
#include "Libjpeg.h"
#include "Readers.h"

#include <csetjmp>
#include <cstdio>
#include <jerror.h>
#include <jpeglib.h>
#include <vector>

namespace vestrel::kit::formats {

namespace {

// A progressive file may hold any number of scans, each a pass over the whole picture; real files have a few dozen.
constexpr int kMaxScans = 500; // named in OnProgress's message

struct ErrorManager
{
	jpeg_error_mgr manager{};
	std::jmp_buf jump{};
	char message[JMSG_LENGTH_MAX] = {};
	bool damaged = false; ///< false: the file asks for something not read (too large, too many scans)
};

/// The decompressor and all it writes into, destroyed after any long jump has landed.
struct JpegJob
{
	explicit JpegJob(const JpegFunctions& functions) : lib(functions) {}
	JpegJob(const JpegJob&) = delete;
	JpegJob& operator=(const JpegJob&) = delete;
	~JpegJob()
	{
		if (created)
			lib.jpeg_destroy_decompress(&info);
	}

	const JpegFunctions& lib;
	jpeg_decompress_struct info{};
	ErrorManager errors;
	jpeg_progress_mgr progress{};
	bool created = false;
	LoadedPicture result;
	std::vector<uint8_t> cmykRow;
};

/// Jumps back to Decode with the reason: libjpeg's own message unless one is given.
[[noreturn]] void Fail(j_common_ptr info, bool damaged, const char* reason = nullptr)
{
	auto* errors = reinterpret_cast<ErrorManager*>(info->err);
	if (reason)
		std::snprintf(errors->message, sizeof errors->message, "%s", reason);
	else
		(*info->err->format_message)(info, errors->message);
	errors->damaged = damaged;
	std::longjmp(errors->jump, 1);
}

// Running out of the memory allowed is the file asking too much, not a damaged file.
[[noreturn]] void OnError(j_common_ptr info)
{
	if (info->err->msg_code == JERR_OUT_OF_MEMORY)
		Fail(info, false, "it needs more memory than the limit allows");
	Fail(info, true);
}

// Corrupt-data warnings still leave a picture a viewer would show; a file cut short leaves none.
void OnMessage(j_common_ptr info, int level)
{
	if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
		Fail(info, true);
}

void OnProgress(j_common_ptr info)
{
	const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
	if (decompress->input_scan_number > kMaxScans)
		Fail(info, false, "more than 500 progressive scans");
}

// Adobe's CMYK files store the inks inverted: a value of 255 is no ink.
void CmykToBgr(const uint8_t* cmyk, uint8_t* bgr, JDIMENSION width)
{
	for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
		const unsigned k = cmyk[3];
		bgr[0] = uint8_t(cmyk[2] * k / 255);
		bgr[1] = uint8_t(cmyk[1] * k / 255);
		bgr[2] = uint8_t(cmyk[0] * k / 255);
	}
}

/// What libjpeg keeps of the whole picture while it decodes: a file of several scans (progressive ones among them)
/// keeps every component's coefficients, two bytes a sample, in blocks padded to its sampling factors.
uint64_t CoefficientBytes(const JpegFunctions& lib, jpeg_decompress_struct& info)
{
	if (!lib.jpeg_has_multiple_scans(&info))
		return 0;
	uint64_t bytes = 0;
	for (int c = 0; c < info.num_components; ++c) {
		const jpeg_component_info& component = info.comp_info[c];
		const auto padded = [](uint64_t blocks, int factor) {
			return (blocks + unsigned(factor) - 1) / unsigned(factor) * unsigned(factor);
		};
		bytes += padded(component.width_in_blocks, component.h_samp_factor) *
				 padded(component.height_in_blocks, component.v_samp_factor) * DCTSIZE2 * sizeof(JCOEF);
	}
	return bytes;
}

/// Whether anything follows the first scan's header but markers: the entropy-coded bytes of that scan or a later
/// one. libjpeg shows a file cut short within its scans in grey where the data end, which a viewer shows too; but
/// a file with no scan data at all is only a header, not a grey picture.
bool HoldsScanData(const JOCTET* bytes, std::size_t size)
{
	for (std::size_t i = 0; i < size;) {
		if (bytes[i] != 0xFF)
			return true;
		std::size_t marker = i + 1;
		while (marker < size && bytes[marker] == 0xFF) // fill bytes
			++marker;
		if (marker >= size || bytes[marker] == JPEG_EOI)
			return false;
		const JOCTET code = bytes[marker];
		if (code == 0)
			return true;                                 // an 0xFF byte of data, stuffed
		if (code >= JPEG_RST0 && code < JPEG_RST0 + 8) { // restart markers stand alone
			i = marker + 1;
			continue;
		}
		// Tables or the next scan's header: skipped by their length.
		if (marker + 2 >= size)
			return false;
		i = marker + 1 + (std::size_t{bytes[marker + 1]} << 8 | bytes[marker + 2]);
	}
	return false;
}

/// False after any error, with the reason in the job; no C++ object is created in this frame.
bool Decode(JpegJob& job, std::span<const uint8_t> bytes, const LoadLimits& limits)
{
	const JpegFunctions& lib = job.lib;
	jpeg_decompress_struct& info = job.info;
	info.err = lib.jpeg_std_error(&job.errors.manager);
	job.errors.manager.error_exit = OnError;
	job.errors.manager.emit_message = OnMessage;
	if (setjmp(job.errors.jump))
		return false;
	// What jpeg_create_decompress expands to, with libjpeg's function taken on demand.
	lib.jpeg_CreateDecompress(&info, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
	job.created = true;
	// A progressive picture keeps all its coefficients, two bytes each, beside the rows: twice the pixels.
	info.mem->max_memory_to_use = long(limits.maxPixelBytes * 2);
	job.progress.progress_monitor = OnProgress;
	info.progress = &job.progress;
	lib.jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
	lib.jpeg_read_header(&info, TRUE);

	const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
	const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
	info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
	const uint64_t coefficients = CoefficientBytes(lib, info);
	job.result = SizeProblem(info.image_width, info.image_height, grey ? 1 : 3, limits, coefficients);
	if (job.result.error)
		return false;
	if (!HoldsScanData(info.src->next_input_byte, info.src->bytes_in_buffer)) {
		job.result = Damaged("JPEG", "no scan data");
		return false;
	}
	job.result = BlankPicture(info.image_width, info.image_height, grey, limits, coefficients);
	if (job.result.error)
		return false;
	if (cmyk)
		job.cmykRow.resize(std::size_t{info.image_width} * 4);

	lib.jpeg_start_decompress(&info);
	Picture& picture = job.result.picture;
	while (info.output_scanline < info.output_height) {
		uint8_t* row = TopRow(picture, info.output_scanline);
		JSAMPROW target = cmyk ? job.cmykRow.data() : row;
		if (lib.jpeg_read_scanlines(&info, &target, 1) != 1) {
			std::snprintf(job.errors.message, sizeof job.errors.message, "no more rows");
			job.errors.damaged = true;
			return false;
		}
		if (cmyk)
			CmykToBgr(job.cmykRow.data(), row, info.output_width);
	}
	lib.jpeg_finish_decompress(&info);
	return true;
}

} // namespace

LoadedPicture ReadJpeg(std::span<const uint8_t> bytes, const LoadLimits& limits)
{
	const OnDemandLibrary<JpegFunctions>& libjpeg = Libjpeg();
	if (!libjpeg.error.empty())
		return Failed("JPEG pictures need " + libjpeg.error);
	JpegJob job(libjpeg.functions);
	if (Decode(job, bytes, limits))
		return std::move(job.result);
	if (job.result.error)
		return std::move(job.result);
	return job.errors.damaged ? Damaged("JPEG", job.errors.message) : Unsupported("JPEG", job.errors.message);
}

} // namespace vestrel::kit::formats
