/*
 * Starts a throwaway dbus-daemon and puts a portal on it that answers screenshot requests.
 * Screenshot returns the request path at once and sends the Response signal 50 ms later over the
 * connection that Serve stored in the portal, so Serve must come before the first request. The bus
 * keeps one connection for the client and one for the service; an empty client name records that
 * the daemon did not start, and Client and the destructor both test it.
 */
#include "FakePortal.h"

#include <QDBusMessage>
#include <QTimer>

namespace app_test {

QDBusObjectPath FakeScreenshotPortal::Screenshot(const QString&, const QVariantMap& options)
{
	++calls;
	lastOptions = options;
	// The path follows from the caller's unique name: ":1.42" loses its colon and becomes "1_42",
	// giving ".../request/1_42/<token>". A client that subscribes before calling listens on
	// exactly this path.
	QString sender = message().service().mid(1);
	sender.replace(QLatin1Char('.'), QLatin1Char('_'));
	const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
							 .arg(sender, options.value(QStringLiteral("handle_token")).toString());
	// Answered later, as a portal does once the user has chosen.
	QTimer::singleShot(50, this, [this, path] {
		QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
														 QStringLiteral("Response"));
		QVariantMap results;
		if (response == 0)
			results.insert(QStringLiteral("uri"), uri);
		signal << response << results;
		bus->send(signal);
	});
	return QDBusObjectPath(path);
}

PrivateSessionBus::PrivateSessionBus()
{
	m_daemon.start(QStringLiteral("dbus-daemon"),
				   {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
	if (!m_daemon.waitForStarted(10000) || !m_daemon.waitForReadyRead(10000))
		return;
	m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
	// Qt keeps connections in a process-wide table by name, so a second bus needs new names to
	// avoid getting the first one's connections.
	static int serial = 0;
	++serial;
	m_clientName = QStringLiteral("vestrel-test-client-%1").arg(serial);
	m_serviceName = QStringLiteral("vestrel-test-portal-%1").arg(serial);
	QDBusConnection::connectToBus(m_address, m_clientName);
	m_service = QDBusConnection::connectToBus(m_address, m_serviceName);
}

PrivateSessionBus::~PrivateSessionBus()
{
	if (!m_clientName.isEmpty()) {
		QDBusConnection::disconnectFromBus(m_clientName);
		QDBusConnection::disconnectFromBus(m_serviceName);
	}
	m_daemon.terminate();
	if (!m_daemon.waitForFinished(5000))
		m_daemon.kill();
	m_daemon.waitForFinished(5000);
}

QDBusConnection PrivateSessionBus::Client() const
{
	return m_clientName.isEmpty() ? QDBusConnection(QString()) : QDBusConnection(m_clientName);
}

bool PrivateSessionBus::Serve(FakeScreenshotPortal& portal)
{
	portal.bus = &m_service;
	return m_service.isConnected() &&
		   m_service.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
									QDBusConnection::ExportAllSlots) &&
		   m_service.registerService(QStringLiteral("org.freedesktop.portal.Desktop"));
}

} // namespace app_test
