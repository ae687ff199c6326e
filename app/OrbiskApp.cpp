/*
 * Names the application, sets its icon and then runs the main dialog until it closes.
 */
#include "OrbiskApp.h"

#include "AppIcon.h"
#include "OrbiskDlg.h"
#include "res/Version.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace vestrel {

QString ApplicationNameFromPath(const QString& executablePath)
{
	// Only the last suffix goes: "/opt/reader-2.1" gives "reader-2".
	return QFileInfo(executablePath).completeBaseName();
}

int COrbiskApp::InitInstance(const QString& picture)
{
	QString path = QCoreApplication::applicationFilePath();
	if (path.isEmpty() && !QCoreApplication::arguments().isEmpty())
		path = QCoreApplication::arguments().constFirst();
	QCoreApplication::setApplicationName(ApplicationNameFromPath(path));
	QCoreApplication::setApplicationVersion(QStringLiteral(VESTREL_VERSION));
	QApplication::setWindowIcon(AppIcon());

	COrbiskDlg dialog;
	// The zero timer fires only once exec() runs the event loop, so decoding starts with the
	// dialog already up.
	if (!picture.isEmpty())
		QTimer::singleShot(0, &dialog, [&dialog, picture] { dialog.DecodePictureFile(picture); });
	dialog.exec();
	return 0;
}

} // namespace vestrel
