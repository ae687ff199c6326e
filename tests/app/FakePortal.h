#pragma once
// A private D-Bus session bus with a stand-in for the desktop portal's screenshot interface, so the
// window's portal path runs against a real bus without a desktop.

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QVariantMap>

namespace app_test {

/// org.freedesktop.portal.Screenshot as the portal answers it: the request object's Response signal
/// with a result code and, on success, the URI of a picture file.
class FakeScreenshotPortal : public QObject, protected QDBusContext
{
	Q_OBJECT
	Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
	/// 0 success with `uri`, 1 cancelled by the user, 2 failed.
	uint response = 0;
	QString uri;
	int calls = 0;
	QVariantMap lastOptions;
	QDBusConnection* bus = nullptr;

public slots:
	QDBusObjectPath Screenshot(const QString& parentWindow, const QVariantMap& options);
};

/// dbus-daemon on a private session bus for as long as it lives; the portal registered on its own
/// connection when asked.
class PrivateSessionBus
{
public:
	PrivateSessionBus();
	~PrivateSessionBus();
	PrivateSessionBus(const PrivateSessionBus&) = delete;
	PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

	/// A connection to the bus as the window would have it (empty when the daemon did not start).
	QDBusConnection Client() const;
	/// Puts `portal` on the bus under the portal's name.
	bool Serve(FakeScreenshotPortal& portal);

private:
	QProcess m_daemon;
	QString m_address;
	QString m_clientName;
	QString m_serviceName;
	QDBusConnection m_service{QString()};
};

} // namespace app_test
