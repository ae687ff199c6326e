#include "OrbiskApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
	QApplication application(argc, argv);
	return vestrel::COrbiskApp().InitInstance();
}
