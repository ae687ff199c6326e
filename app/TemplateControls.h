#pragma once
// Widgets for the controls of a dialog template.

#include "DialogUnits.h"
#include "res/DialogTemplates.h"

#include <QWidget>

namespace vestrel {

/// Creates the widget for one template control as a child of `parent`, placed at its rectangle.
QWidget* CreateControl(const res::ControlTemplate& control, const BaseUnits& units, QWidget* parent);

} // namespace vestrel
