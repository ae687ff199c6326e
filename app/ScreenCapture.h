#pragma once
// Taking the screen for the screen scan: the XDG desktop portal (Wayland and sandboxed desktops,
// where the user may pick a region), else Qt's grab of the screens (plain X11 sessions).

#include <QDBusConnection>
#include <QImage>
#include <QString>

class QWidget;

namespace vestrel {

/// What a screenshot gave: a picture file (the portal's), a picture (Qt's grab), or neither.
struct ScreenShot
{
	QString file;
	QImage image;
	bool cancelled = false; ///< the user closed the portal's dialog
	/// Whether a portal answered at all; without one the grab is tried.
	bool portalAnswered = false;
};

/// Asks org.freedesktop.portal.Screenshot on `bus` for an interactive screenshot and waits for its
/// answer while serving events. No portal, or one that fails, gives portalAnswered false.
ScreenShot PortalScreenshot(const QDBusConnection& bus);

/// Every screen as one picture, in device pixels; null where the platform cannot grab (Wayland).
QImage GrabScreens();

/// The portal on `bus`, and where it does not answer, the grab.
ScreenShot TakeScreenshot(const QDBusConnection& bus = QDBusConnection::sessionBus());

} // namespace vestrel
