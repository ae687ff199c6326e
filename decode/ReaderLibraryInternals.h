#pragma once
// zxing-cpp 1.4 exports its binarisers and its multi-format reader but installs no header for them. These are
// their declarations as that version has them (Apache-2.0, Copyright 2016 Nu-book Inc., 2016 ZXing authors,
// 2021 Axel Waggershauser), so that a black matrix made here can be handed to the readers: the build uses them
// only against the version they come from (VESTREL_READER_INTERNALS, set by CMake).

#include <ZXing/BitMatrix.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ImageView.h>
#include <ZXing/Result.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ZXing {

using PatternRow = std::vector<uint16_t>;

class BinaryBitmap
{
	struct Cache;
	std::unique_ptr<Cache> _cache;

protected:
	const ImageView _buffer;

	virtual std::shared_ptr<const BitMatrix> getBlackMatrix() const = 0;

public:
	BinaryBitmap(const ImageView& buffer);
	virtual ~BinaryBitmap();

	int width() const { return _buffer.width(); }
	int height() const { return _buffer.height(); }

	virtual bool getPatternRow(int row, int rotation, PatternRow& res) const = 0;

	const BitMatrix* getBitMatrix() const;
};

class GlobalHistogramBinarizer : public BinaryBitmap
{
public:
	explicit GlobalHistogramBinarizer(const ImageView& buffer);
	~GlobalHistogramBinarizer() override;

	bool getPatternRow(int row, int rotation, PatternRow& res) const override;
	std::shared_ptr<const BitMatrix> getBlackMatrix() const override;
};

class HybridBinarizer : public GlobalHistogramBinarizer
{
public:
	explicit HybridBinarizer(const ImageView& iv);
	~HybridBinarizer() override;

	std::shared_ptr<const BitMatrix> getBlackMatrix() const override;
};

class Reader;

class MultiFormatReader
{
public:
	explicit MultiFormatReader(const DecodeHints& hints);
	~MultiFormatReader();

	Result read(const BinaryBitmap& image) const;

private:
	std::vector<std::unique_ptr<Reader>> _readers;
	const DecodeHints& _hints;
};

} // namespace ZXing
