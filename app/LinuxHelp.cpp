/*
 * Supplies two plain texts for the read-only box of the about dialog, which picks one by its
 * content setting. The help is one long UTF-16 literal converted on each call, while the about
 * text is joined from literals and the web address. Both come back as a QString with CR LF line
 * ends, the help by replacement and the about text by writing them out.
 */
#include "LinuxHelp.h"

#include "QtText.h"
#include "res/Strings.h"
#include "res/Version.h"

namespace vestrel {

namespace {

// Plain text for the usage box: short lines, blank lines between sections, no markup.
constexpr char16_t kHelp[] =
	uR"(Vestrel reads QR Code, Data Matrix and PDF417 symbols and UPC-A, UPC-E, EAN-8, EAN-13, Code 39, Code 128 and ITF barcodes, in pictures and from a camera.

Reading a picture
    Open file (Ctrl+O) reads a BMP, PNG, JPEG, GIF, PBM/PGM/PPM, TIFF or WebP picture.
    Drop a picture file, or a picture from a web browser, onto the window.
    Paste (Ctrl+V) reads a picture copied in another program, such as a screenshot.
    Scan screen reads the codes shown anywhere on the screen; the desktop may ask first.
    Every code found is listed with its type; the first is the one the result box shows. Copy (Ctrl+C) copies the result, Open link opens a web address.

Reading from a camera
    Choose the camera in the list (Refresh looks for cameras again), then Camera scan; Stop camera ends the run.
    A camera another program is using cannot be opened: close that program first.
    If the camera fails to open at 640x480, tick "Camera settings dialog" and choose a frame size it supports.

Garbled text
    Unticked, UTF8 lets Vestrel choose: the character set the symbol declares, or else a guess from its bytes. Ticked, the bytes are read as UTF-8. Changing it reads the picture again.

Shortcuts
    Ctrl+O  open a picture        Ctrl+V  paste a picture
    Ctrl+C  copy the result       F1      this help
    Ctrl+Q  quit                  Escape  closes a dialog, never the window

Command line and programs
    vestrel-cli FILE... decodes pictures for scripts, with --all, --json and more: see vestrel-cli --help and man vestrel-cli.
    C and C++ programs use libvestrel (vestrel.h, pkg-config vestrel, or find_package(Vestrel) in CMake); Python programs import vestrel.

Decoder plug-in (Use doDecode.so)
    A shared object doDecode.so in the folder of the vestrel program (never the working directory) replaces the built-in decoder while the box is ticked. It exports, with C linkage:
        unsigned char *doDecode(unsigned char *pbuf, unsigned int width, unsigned int height, unsigned int &nResultLen);
    It is given a grey picture, one byte per pixel, row by row, and returns its result's bytes, or NULL, with their number in nResultLen. Build it with g++ -shared -fPIC and extern "C".

Camera plug-in (Use camera_dll.so)
    A shared object camera_dll.so in the same folder replaces the Video4Linux camera while the box is ticked. It exports, with C linkage:
        int32_t hdCameraInit(void);
        int32_t hdCameraUnInit(void);
        int32_t hdCameraCopyVideoData(unsigned char *videodata);
        unsigned int hdCameraGetVideoWidth(void);
        unsigned int hdCameraGetVideoHeight(void);
    Each call returns 0 on success and 1 on failure; hdCameraCopyVideoData copies one frame of 4 * width * height bytes, pixel order RGBA.
)";

} // namespace

QString LinuxHelpText()
{
	// No length is passed, so the conversion runs up to the literal's terminating null; a null
	// character inside the text would cut the help short.
	QString text = QString::fromUtf16(kHelp);
	// The raw literal is written with bare line feeds, so a blank line, two of them in a row,
	// becomes CR LF CR LF. Writing \r\n escapes into the raw literal would not work, since they
	// would show as typed.
	text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
	return text;
}

QString AboutText()
{
	// The version is joined to its neighbours by the compiler, so VESTREL_VERSION must stay a
	// string literal and not become a variable. The address is a separate constant that needs
	// converting, hence the run-time concatenation after the literal.
	return QStringLiteral("Vestrel " VESTREL_VERSION "\r\n"
						  "A reader of QR Code, Data Matrix, PDF417 and 1-D barcodes for Linux desktops.\r\n\r\n"
						  "Released under the MIT License; its text is installed as "
						  "share/doc/vestrel/copyright.\r\n\r\n"
						  "Help: F1 in the main window. The command line's manual: man vestrel-cli.\r\n"
						  "Website and manual: ") +
		   ToQString(res::kMakerWebAddress) + QStringLiteral("\r\n");
}

} // namespace vestrel
