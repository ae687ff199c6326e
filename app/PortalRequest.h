#pragma once
// One request object of the XDG desktop portal: its Response signal ends a local wait.

#include <QEventLoop>
#include <QObject>
#include <QVariantMap>

namespace vestrel {

/// Receives org.freedesktop.portal.Request.Response for one request.
class PortalRequest : public QObject
{
	Q_OBJECT
public:
	/// Set once the Response arrived: 0 success, 1 cancelled by the user, 2 failed.
	bool answered = false;
	uint response = 2;
	QVariantMap results;
	QEventLoop loop;

public slots:
	void onResponse(uint code, const QVariantMap& values)
	{
		answered = true;
		response = code;
		results = values;
		loop.quit();
	}
};

} // namespace vestrel
