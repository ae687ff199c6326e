#pragma once
// Dialog templates 100 and 102 as data: the dialogs build their widgets from these tables.
// Coordinates and sizes are dialog units of the template's font.

#include "Resource.h"
#include "Strings.h"
#include "res/Version.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace vestrel::res {

/// What a template control becomes. StaticFrame is a bordered static without text that pictures are drawn into.
enum class ControlKind { PushButton, CheckBox, Edit, Static, StaticIcon, StaticFrame, ComboBox };

/// The control styles that change behaviour or look; everything else is the kind's default.
enum ControlStyle : uint32_t {
	WS_TABSTOP = 1u << 0,
	WS_GROUP = 1u << 1,
	WS_BORDER = 1u << 2,
	WS_VSCROLL = 1u << 3,
	ES_MULTILINE = 1u << 4,
	ES_READONLY = 1u << 5,
	ES_AUTOVSCROLL = 1u << 6,
	ES_AUTOHSCROLL = 1u << 7,
	ES_WANTRETURN = 1u << 8,
	BS_DEFPUSHBUTTON = 1u << 9,
	CBS_DROPDOWN = 1u << 10,
	SS_NOPREFIX = 1u << 11,
	SS_LEFT = 1u << 12,
};

/// The window styles of a dialog template.
enum DialogStyle : uint32_t {
	DS_SHELLFONT = 1u << 0,
	DS_MODALFRAME = 1u << 1,
	WS_POPUP = 1u << 2,
	WS_VISIBLE = 1u << 3,
	WS_CAPTION = 1u << 4,
	WS_SYSMENU = 1u << 5,
	WS_THICKFRAME = 1u << 6,
	WS_MINIMIZEBOX = 1u << 7,
	WS_EX_APPWINDOW = 1u << 8,
};

/// One control of a template, in creation (and tab) order.
struct ControlTemplate
{
	int id;
	ControlKind kind;
	std::u16string_view caption;
	int x, y, cx, cy;
	uint32_t style;
};

/// One dialog template: caption, font, size and its controls.
struct DialogTemplate
{
	int id;
	std::u16string_view caption;
	std::u16string_view fontFace;
	int pointSize;
	int x, y, cx, cy;
	uint32_t style;
	std::span<const ControlTemplate> controls;
};

/// The main dialog's controls. The combo box's 96 is the height of its open list.
inline constexpr ControlTemplate kMainDialogControls[] = {
	{IDC_BUTTON_DECODE_IMAGE, ControlKind::PushButton, u"图片解码", 473, 50, 50, 22, WS_TABSTOP},
	{IDC_STATIC_PICTURE, ControlKind::StaticFrame, u"", 7, 86, 516, 264, WS_BORDER | WS_GROUP},
	{IDC_EDIT_RESULT, ControlKind::Edit, u"", 7, 7, 258, 52,
	 ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL | ES_AUTOVSCROLL | ES_WANTRETURN | WS_TABSTOP},
	{IDC_STATIC_STATUS, ControlKind::Static, u"", 7, 76, 210, 9, SS_LEFT | WS_GROUP},
	{IDC_BUTTON_CAMERA_DECODE, ControlKind::PushButton, u"摄像头解码", 473, 25, 50, 22, WS_TABSTOP},
	{IDC_CHECK_UTF8, ControlKind::CheckBox, u"UTF8", 272, 26, 31, 9, WS_TABSTOP},
	{IDC_EDIT_CONTACT, ControlKind::Edit, u"", 7, 354, 516, 13, ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP},
	{IDC_BUTTON_CLOSE_CAMERA, ControlKind::PushButton, u"关闭摄像头", 415, 25, 50, 22, WS_TABSTOP},
	{IDC_CHECK_CAMERA_PROPERTY, ControlKind::CheckBox,
	 u"摄像头属性对话框[打开摄像头失败可以尝试勾选此项，在弹出的对话框中配置分辨率，或者直接点确定即可]", 7, 63, 370, 9,
	 WS_TABSTOP},
	{IDC_CHECK_EXT_DECODE_DLL, ControlKind::CheckBox, u"外部解码DLL：doDecode.so", 272, 36, 105, 9, WS_TABSTOP},
	{IDC_BUTTON_USAGE, ControlKind::PushButton, u"使用说明", 415, 50, 50, 22, WS_TABSTOP},
	{IDC_COMBO_CAMERA, ControlKind::ComboBox, u"", 272, 7, 193, 96, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
	{IDC_BUTTON_REFRESH_CAMERA, ControlKind::PushButton, u"刷新摄像头", 473, 7, 50, 12, WS_TABSTOP},
	{IDC_CHECK_EXT_VIDEO_DLL, ControlKind::CheckBox, u"外部视频DLL：camera_dll.so", 272, 46, 105, 9, WS_TABSTOP},
};

/// Controls the Linux window adds to template 102, after the design's (so its tab order stays): a row
/// right of the status line, above the picture area, where the template leaves room.
inline constexpr ControlTemplate kMainDialogExtraControls[] = {
	{IDC_BUTTON_COPY, ControlKind::PushButton, kButtonCopy, 299, 73, 50, 12, WS_TABSTOP},
	{IDC_BUTTON_OPEN_LINK, ControlKind::PushButton, kButtonOpenLink, 357, 73, 50, 12, WS_TABSTOP},
	{IDC_BUTTON_SCAN_SCREEN, ControlKind::PushButton, kMenuScanScreen, 473, 73, 50, 12, WS_TABSTOP},
};

/// Template 102, the main dialog.
inline constexpr DialogTemplate kMainDialog{
	IDD_ORBISK_DIALOG,
	u"Vestrel (v" VESTREL_VERSION ") - 二维码/条形码",
	u"MS Shell Dlg",
	9,
	0,
	0,
	530,
	374,
	DS_SHELLFONT | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_EX_APPWINDOW,
	kMainDialogControls,
};

/// The about box's controls; the icon control shows icon 128 and the edit gets the usage text.
inline constexpr ControlTemplate kAboutDialogControls[] = {
	{IDC_STATIC, ControlKind::StaticIcon, u"", 14, 14, 21, 21, 0},
	{IDC_STATIC, ControlKind::Static, u"Vestrel，" VESTREL_VERSION " 版", 42, 14, 114, 8,
	 SS_LEFT | SS_NOPREFIX | WS_GROUP},
	{IDC_STATIC, ControlKind::Static, kMakerWebAddress, 42, 26, 114, 8, SS_LEFT | WS_GROUP},
	{IDOK, ControlKind::PushButton, u"确定", 301, 7, 50, 26, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
	{IDC_EDIT_USAGE, ControlKind::Edit, u"", 7, 43, 344, 315,
	 ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL | ES_WANTRETURN | WS_TABSTOP},
};

/// Template 100, the about and usage dialog.
inline constexpr DialogTemplate kAboutDialog{
	IDD_ABOUTBOX,
	u"关于 Vestrel",
	u"新宋体",
	9,
	0,
	0,
	358,
	365,
	DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
	kAboutDialogControls,
};

} // namespace vestrel::res
