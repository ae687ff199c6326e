/*
 * Holds the usage text as a table of lines and serves it in two forms. BuildUsageText translates
 * the lines and joins them for display, while UsageLineTexts hands out the bare source texts. Both
 * read the same table, so the texts shown and the texts checked for translation cannot drift
 * apart.
 */
#include "UsageText.h"

#include "Translate.h"
#include "res/Strings.h"

#include <string_view>

namespace vestrel {

namespace {

/// One line without its CR LF: the blanks that begin it and the rest.
struct UsageLine
{
	// Kept apart from the text so that the translation keys carry no leading blanks.
	int indent;
	std::u16string_view text;
};

constexpr std::u16string_view kRule = u"---------------------------------------";
constexpr std::u16string_view kPrototypeAdvice =
	u"DLL导出函数原型如下，最好用.def文件定义导出符号，防止c++编译器修饰函数名：";
constexpr std::u16string_view kExternC = u"extern \"C\"";
/// Line 2 takes the web address after this text.
constexpr int kWebAddressLine = 1;

// The order is the display order. Each text is a catalog key, so rewording one here leaves it
// untranslated until the catalog has the new wording.
constexpr UsageLine kUsageLines[] = {
	{0, u"Vestrel使用说明："},
	{0, u"官方网站："},
	{0, u""},
	{0, kRule},
	{0, u"1、图片解码：读取存储在电脑中的衣服含有二维码图片，将二维码内容显示在结果框中"},
	{0, u""},
	{0, kRule},
	{0, u"2、摄像头解码：查找系统内的第一个空闲摄像头，读取摄像头拍摄到的二维码，将内容显示在结果框中"},
	{4, u"如果有不止一个摄像头，可以通过设备管理器禁用其他的摄像头达到切换摄像头的目的"},
	{4, u"本软件后续会增加摄像头选择功能"},
	{0, u""},
	{0, kRule},
	{0, u"3、摄像头打开失败解决办法："},
	{4,
	 u"本软件默认使用640x480分辨率打开摄像头，某些厂商可能不支持此分辨率，导致摄像头打开失败，请勾选【摄像头属性对话框"
	 u"】，然后配置属性，或者直接点击确定即可"},
	{0, u""},
	{0, kRule},
	{0, u"4、解码结果显示乱码："},
	{4, u"大部分乱码问题是编码方式造成的，二维码编码时可能采用UTF8编码，可勾选【UTF8】"},
	{4, u"本软件后续会增加常用编码方式选择功能"},
	{0, u""},
	{0, kRule},
	{0, u"5、外部解码DLL："},
	{4, u"勾选此项后，解码引擎将切换为外部解码dll"},
	{4, u"测试解码库的朋友可以将自己的解码库封装为doDecode.so，放在本软件所在目录即可"},
	{4, kPrototypeAdvice},
	{4, kExternC},
	{4, u"{"},
	{8, u"unsigned char * doDecode(unsigned char *pbuf, unsigned int width, unsigned int height, unsigned int& "
		u"nResultLen);"},
	{4, u"}"},
	{4, u"软件将传入灰度图(每像素1字节)数据缓冲区指针，图像宽度、高度"},
	{4, u"解码库将解码结果缓冲区指针返回，并通过nResultLen参数返回结果有效数据长度"},
	{0, u""},
	{0, kRule},
	{0, u"6、外部视频DLL："},
	{4, u"勾选此项后，视频流获取将切换为外部视频dll"},
	{4, u"测试有专用SDK视频设备的朋友可以将自己的视频设备封装为camera_dll.so，放在本软件所在目录即可"},
	{4, kPrototypeAdvice},
	{4, kExternC},
	{4, u"{"},
	{8, u"HRESULT hdCameraInit(void);"},
	{8, u"HRESULT hdCameraUnInit(void);"},
	{8, u"HRESULT hdCameraCopyVideoData(BYTE *videodata);"},
	{8, u"unsigned int hdCameraGetVideoWidth();"},
	{8, u"unsigned int hdCameraGetVideoHeight();"},
	{4, u"}"},
	{4, u"hdCameraCopyVideoData传出32位数据，将4*width*height字节数据拷贝到videodata缓冲区，像素顺序RGBA"},
	{4, u"HRESULT成功为S_OK，失败为S_FALSE"},
	{0, u""},
	{0, kRule},
};

// Adding or removing a line fails to compile until kUsageLineCount in the header is changed as
// well.
static_assert(std::size(kUsageLines) == kUsageLineCount);

} // namespace

QString BuildUsageText()
{
	QString text;
	for (int i = 0; i < kUsageLineCount; ++i) {
		const UsageLine& line = kUsageLines[i];
		// For {4, u"{"} the loop appends four blanks, the brace and CR LF; an indent of 0 adds
		// nothing.
		text += QString(line.indent, QLatin1Char(' '));
		text += Tr(line.text);
		// Appended after the translation, so the address is not part of the key and reads the same
		// in every language.
		if (i == kWebAddressLine)
			text += QString::fromUtf16(res::kMakerWebAddress.data(), qsizetype(res::kMakerWebAddress.size()));
		text += QStringLiteral("\r\n");
	}
	return text;
}

// Blank lines, rules and repeated texts are included; the caller has to filter them.
std::vector<std::u16string_view> UsageLineTexts()
{
	std::vector<std::u16string_view> texts;
	for (const UsageLine& line : kUsageLines)
		texts.push_back(line.text);
	return texts;
}

} // namespace vestrel
