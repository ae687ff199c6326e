// A ticked doDecode.so that cannot be loaded: this executable lies in a folder without one, so the built-in
// decoder reads the picture and, outside a Chinese locale, the status line says the plug-in was not used.

#include "GuiTest.h"

#include "res/Resource.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <memory>

TEST(NoPlugin, TheStatusNamesThePlugInThatCouldNotBeLoaded)
{
	app_test::GuiApp();
	const auto file =
		testing_support::Zint({"-b", "58", "-d", "read by the built-in decoder"}, testing_support::TempPath(".png"));
	const struct
	{
		bool english;
		QString status;
	} cases[] = {
		{true, QStringLiteral("doDecode.so could not be loaded; the built-in decoder was used. Decoded: QR Code")},
		{false, QStringLiteral("解码成功")}};
	for (const auto& c : cases) {
		const auto english = c.english ? std::make_unique<app_test::English>() : nullptr;
		app_test::TestDialog dialog;
		dialog.m_bExtDecodeDll = true;
		dialog.UpdateData(false);
		dialog.DecodePictureFile(QString::fromStdString(file.string()));
		ASSERT_TRUE(app_test::WaitForStillDecodes());
		EXPECT_EQ(app_test::TextOf(dialog, vestrel::res::IDC_EDIT_RESULT),
				  QStringLiteral("read by the built-in decoder"));
		EXPECT_EQ(app_test::TextOf(dialog, vestrel::res::IDC_STATIC_STATUS), c.status);
	}
}
