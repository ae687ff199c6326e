#include "ScreenCapture.h"

#include "PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace vestrel {

namespace {

const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

/// How long a portal may take to accept the call; the user's choice afterwards has no limit.
constexpr int kCallTimeoutMs = 10000;

/// The path the portal gives the request: its sender and token, as the portal documentation says.
QString RequestPath(const QDBusConnection& bus, const QString& token)
{
	QString sender = bus.baseService().mid(1);
	sender.replace(QLatin1Char('.'), QLatin1Char('_'));
	return kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
}

bool Subscribe(QDBusConnection& bus, const QString& path, PortalRequest& request)
{
	return bus.connect(kPortalService, path, kRequestInterface, QStringLiteral("Response"), &request,
					   SLOT(onResponse(uint, QVariantMap)));
}

} // namespace

ScreenShot PortalScreenshot(const QDBusConnection& connection)
{
	ScreenShot shot;
	QDBusConnection bus = connection;
	if (!bus.isConnected())
		return shot;
	const QString token = QStringLiteral("vestrel%1").arg(QRandomGenerator::global()->generate());
	PortalRequest request;
	// Subscribed before the call: a quick portal may answer before the call's reply arrives.
	QString path = RequestPath(bus, token);
	Subscribe(bus, path, request);

	QDBusMessage call = QDBusMessage::createMethodCall(
		kPortalService, kPortalPath, QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("Screenshot"));
	call << QString()
		 << QVariantMap{{QStringLiteral("handle_token"), token},
						{QStringLiteral("interactive"), true},
						{QStringLiteral("modal"), true}};
	QDBusPendingCallWatcher watcher(bus.asyncCall(call, kCallTimeoutMs));
	QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &request.loop, [&] {
		if (watcher.isError()) {
			request.loop.quit();
			return;
		}
		// Older portals choose the path themselves.
		const QString handle = QDBusPendingReply<QDBusObjectPath>(watcher).value().path();
		if (!handle.isEmpty() && handle != path) {
			bus.disconnect(kPortalService, path, kRequestInterface, QStringLiteral("Response"), &request,
						   SLOT(onResponse(uint, QVariantMap)));
			path = handle;
			Subscribe(bus, path, request);
		}
	});
	request.loop.exec();
	if (!request.answered) {
		watcher.waitForFinished();
		if (watcher.isError())
			return shot; // no portal, or one without the screenshot interface
	}
	bus.disconnect(kPortalService, path, kRequestInterface, QStringLiteral("Response"), &request,
				   SLOT(onResponse(uint, QVariantMap)));
	shot.portalAnswered = request.answered && request.response != 2;
	shot.cancelled = request.answered && request.response == 1;
	if (request.answered && request.response == 0) {
		const QUrl uri(request.results.value(QStringLiteral("uri")).toString());
		if (uri.isLocalFile())
			shot.file = uri.toLocalFile();
	}
	return shot;
}

QImage GrabScreens()
{
	const QList<QScreen*> screens = QGuiApplication::screens();
	if (screens.isEmpty())
		return {};
	if (screens.size() == 1)
		return screens.front()->grabWindow(0).toImage();
	// Each screen at its place in the virtual desktop, in the first screen's device pixels.
	const QRect desktop = screens.front()->virtualGeometry();
	const qreal ratio = screens.front()->devicePixelRatio();
	QImage all((desktop.size() * ratio), QImage::Format_RGB32);
	all.fill(Qt::white);
	QPainter painter(&all);
	bool any = false;
	for (QScreen* screen : screens) {
		QImage part = screen->grabWindow(0).toImage();
		if (part.isNull())
			continue;
		part.setDevicePixelRatio(1);
		painter.drawImage((screen->geometry().topLeft() - desktop.topLeft()) * ratio, part);
		any = true;
	}
	painter.end();
	return any ? all : QImage();
}

ScreenShot TakeScreenshot(const QDBusConnection& bus)
{
	ScreenShot shot = PortalScreenshot(bus);
	if (!shot.portalAnswered)
		shot.image = GrabScreens();
	return shot;
}

} // namespace vestrel
