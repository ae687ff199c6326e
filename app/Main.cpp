#include "OrbiskApp.h"
#include "Translate.h"

#include <QApplication>
#include <QUrl>

int main(int argc, char** argv)
{
	QApplication application(argc, argv);
	vestrel::InstallTranslations();
	// "vestrel FILE", as a file manager's "Open with" runs it: the picture is decoded at start.
	QString picture = QCoreApplication::arguments().value(1);
	if (const QUrl url(picture); url.isLocalFile())
		picture = url.toLocalFile();
	return vestrel::COrbiskApp().InitInstance(picture);
}
