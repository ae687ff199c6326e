#pragma once
// Numbers of the dialogs, controls, strings and icon: the names every dialog and test uses.

namespace vestrel::res {

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDD_ORBISK_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;

/// Controls without a number of their own (static texts and icons).
inline constexpr int IDC_STATIC = -1;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

inline constexpr int IDC_BUTTON_DECODE_IMAGE = 1000;
inline constexpr int IDC_STATIC_PICTURE = 1001;
inline constexpr int IDC_EDIT_RESULT = 1002;
inline constexpr int IDC_STATIC_STATUS = 1003;
inline constexpr int IDC_BUTTON_CAMERA_DECODE = 1004;
inline constexpr int IDC_CHECK_UTF8 = 1005;
/// The contact line of the main dialog and the usage text of the about box share this number.
inline constexpr int IDC_EDIT_CONTACT = 1006;
inline constexpr int IDC_EDIT_USAGE = 1006;
inline constexpr int IDC_BUTTON_CLOSE_CAMERA = 1007;
inline constexpr int IDC_CHECK_CAMERA_PROPERTY = 1008;
inline constexpr int IDC_CHECK_EXT_DECODE_DLL = 1009;
inline constexpr int IDC_BUTTON_USAGE = 1010;
inline constexpr int IDC_COMBO_CAMERA = 1011;
inline constexpr int IDC_BUTTON_REFRESH_CAMERA = 1012;
inline constexpr int IDC_CHECK_EXT_VIDEO_DLL = 1013;
/// Controls added on Linux beyond the design's template: act on the result, read the screen.
inline constexpr int IDC_BUTTON_COPY = 1014;
inline constexpr int IDC_BUTTON_OPEN_LINK = 1015;
inline constexpr int IDC_BUTTON_SCAN_SCREEN = 1016;

/// System command of the about entry.
inline constexpr unsigned IDM_ABOUTBOX = 0x0010;

} // namespace vestrel::res
