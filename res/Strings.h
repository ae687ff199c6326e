#pragma once
// The string table: every text the program shows (window, live workers, command line) and the
// maker's addresses, in one place.

#include <string_view>

namespace vestrel::res {

/// String 101: the about entry of the dialog's window menu.
inline constexpr std::u16string_view kStringAboutBox = u"关于 Vestrel(&A)...";

/// The maker's web address (about box and usage text).
inline constexpr std::u16string_view kMakerWebAddress = u"https://vestrel.example.com";
/// The maker's contact e-mail address (end of the contact line).
inline constexpr std::u16string_view kMakerEmail = u"vestrel@example.org";
/// The contact line's fixed text; the e-mail address follows it directly.
inline constexpr std::u16string_view kContactPrefix = u"承接二维码项目开发，PC/嵌入式设备     Email: ";

/// Status line: a decode succeeded (still picture, camera frame, command line).
inline constexpr std::u16string_view kStatusDecoded = u"解码成功";
/// Status line: a readable picture held no code.
inline constexpr std::u16string_view kStatusNothingFound = u"未找到二维码/条形码";
/// Status line: the still decode is stopping a live run first.
inline constexpr std::u16string_view kStatusStoppingLive = u"正在停止摄像头解码 .....";
/// Status line: the file dialog was cancelled.
inline constexpr std::u16string_view kStatusNoFileChosen = u"未选择文件";
/// Status line: a live run is (re)starting.
inline constexpr std::u16string_view kStatusRestartingCamera = u"正在重启摄像头 .....";
/// Status line: the camera opened, and failed to.
inline constexpr std::u16string_view kStatusCameraOpened = u"打开摄像头";
inline constexpr std::u16string_view kStatusCameraFailed = u"打开摄像头失败";
/// Message box: no camera is selected in the list.
inline constexpr std::u16string_view kMessageChooseCamera = u"请从下拉列表中选择一个摄像头";
/// Message box: the selected camera is not the one the list names any more.
inline constexpr std::u16string_view kMessageRefreshCameraList = u"摄像头打开失败，请尝试刷新摄像头列表";
/// The file dialog's one filter: its shown text matches every file.
inline constexpr std::u16string_view kFileFilterAll = u"所有文件(*.*) (*)";
/// The file dialog's first filter, before the all-files one (an extension beyond the design).
inline constexpr std::u16string_view kFileFilterPictures =
	u"图片 (*.bmp *.dib *.png *.jpg *.jpeg *.jpe *.gif *.pbm *.pgm *.ppm *.pnm *.tif *.tiff *.webp *.BMP *.PNG *.JPG "
	u"*.JPEG *.GIF *.TIF *.TIFF *.WEBP)";
/// Status line: why a file gave no picture (extensions beyond the design, which said nothing was found).
inline constexpr std::u16string_view kStatusFileUnreadable = u"无法读取文件";
inline constexpr std::u16string_view kStatusNotAPicture = u"不是图片，或图片已损坏";
inline constexpr std::u16string_view kStatusPictureTooLarge = u"图片太大";
/// Status line: a paste found no picture on the clipboard.
inline constexpr std::u16string_view kStatusNoPictureOnClipboard = u"剪贴板中没有图片";
/// Status line: a screen scan got no screenshot, and was cancelled by the user.
inline constexpr std::u16string_view kStatusScreenFailed = u"无法获取屏幕截图";
inline constexpr std::u16string_view kStatusScreenCancelled = u"已取消屏幕识别";
/// Window menu entries and buttons beside the result (extensions beyond the design).
inline constexpr std::u16string_view kMenuPastePicture = u"粘贴图片";
inline constexpr std::u16string_view kMenuScanScreen = u"屏幕识别";
inline constexpr std::u16string_view kButtonCopy = u"复制";
inline constexpr std::u16string_view kButtonOpenLink = u"打开链接";
/// Status line: a copy put text on the clipboard (an extension beyond the design).
inline constexpr std::u16string_view kStatusCopied = u"已复制";
/// The empty picture area: how to start (an extension beyond the design).
inline constexpr std::u16string_view kHintEmptyPicture = u"打开、拖放或粘贴图片，或识别屏幕";
/// Status line: Camera scan found no camera, and Refresh's count (extensions beyond the design).
inline constexpr std::u16string_view kStatusNoCamera = u"未找到摄像头";
inline constexpr std::u16string_view kStatusCamerasFound = u"找到摄像头：%1 个";
/// Status line and window outside a Chinese locale (extensions beyond the design): a decode under way, the
/// symbology read and how many symbols the picture holds, and a chosen plug-in that could not be loaded.
inline constexpr std::u16string_view kStatusDecoding = u"正在解码……";
inline constexpr std::u16string_view kStatusDecodedSymbology = u"解码成功：%1";
inline constexpr std::u16string_view kStatusDecodedOfMany = u"解码成功：%1（图中共 %2 个码）";
inline constexpr std::u16string_view kStatusPluginMissing = u"无法加载 doDecode.so，已改用内置解码器。%1";
/// The status line's tooltip when nothing was read but a text was refused by a check (a mend beyond the design).
inline constexpr std::u16string_view kTipTextRefused = u"读出的文本未通过校验：%1";
/// The list of every symbol in the picture, and the camera list's label (extensions beyond the design).
inline constexpr std::u16string_view kColumnSymbology = u"码制";
inline constexpr std::u16string_view kColumnText = u"内容";
inline constexpr std::u16string_view kLabelCamera = u"摄像头";
/// The frame-size dialog's buttons.
inline constexpr std::u16string_view kButtonOk = u"确定";
inline constexpr std::u16string_view kButtonCancel = u"取消";

} // namespace vestrel::res
