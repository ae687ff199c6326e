#include "AppIcon.h"

#include <QString>

// The resource initialiser lives in this static library; naming it here keeps the linker from
// dropping the icons.
static void InitIconResources()
{
	Q_INIT_RESOURCE(vestrel);
}

namespace vestrel {

QIcon AppIcon()
{
	static const bool registered = (InitIconResources(), true);
	(void)registered;
	QIcon icon;
	for (int size : {16, 24, 32, 48, 256})
		icon.addFile(QStringLiteral(":/icons/128-%1.png").arg(size), QSize(size, size));
	return icon;
}

} // namespace vestrel
