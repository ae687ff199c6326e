#pragma once
// The about and usage dialog.

#include "TemplateDialog.h"

namespace vestrel {

/// Template 100: product name, version, web address and the usage text.
class CAboutDlg : public TemplateDialog
{
	Q_OBJECT
public:
	/// What the box holds on a translated desktop; under the design's language both are the usage text.
	enum class Content { Help, About };

	explicit CAboutDlg(QWidget* parent = nullptr, Content content = Content::Help);

protected:
	bool OnInitDialog() override;

private:
	Content m_content;
};

} // namespace vestrel
