#pragma once
// The string table and the maker's addresses shown in the dialogs.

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

} // namespace vestrel::res
