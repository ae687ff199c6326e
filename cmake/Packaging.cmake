# What every install holds besides the programs and the library, and the Debian packages made from it
# (cpack -G DEB): the programs, libvestrel1, libvestrel-dev and python3-vestrel.
include(GNUInstallDirs)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vestrel RENAME copyright)
foreach(component_package lib:libvestrel1 dev:libvestrel-dev python:python3-vestrel)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} RENAME copyright
    COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vestrel)
set(CPACK_PACKAGE_VENDOR "The Vestrel developers")
set(CPACK_PACKAGE_CONTACT "The Vestrel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "QR Code, Data Matrix, PDF417 and barcode decoder for pictures and cameras")
set(CPACK_PACKAGE_DESCRIPTION "Vestrel decodes QR Code, Data Matrix, PDF417, UPC, EAN, Code 39, Code 128 and ITF
symbols in pictures and live camera frames. The package holds the window (vestrel)
and the command-line decoder for scripts (vestrel-cli).")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Packages carry no debugging information.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The run-time libraries come from what the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The picture-format libraries are loaded when a file needs them (kit/formats/OnDemandLibrary.h), so
# dpkg-shlibdeps cannot see them: the packages that read pictures name them (libtiff 4.5 for its open options).
set(vestrel_format_libraries "libpng16-16, libjpeg62-turbo, libgif7, libtiff6 (>= 4.5.0), libwebp7")
# The window's captions are Chinese under a Chinese locale.
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_RECOMMENDS fonts-noto-cjk)

# One package per component; those of the library depend on its exact version.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs lib dev python)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME vestrel)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_DEPENDS "${vestrel_format_libraries}")
set(CPACK_DEBIAN_LIB_PACKAGE_NAME libvestrel1)
set(CPACK_DEBIAN_LIB_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIB_PACKAGE_DEPENDS "${vestrel_format_libraries}")
set(CPACK_DEBIAN_LIB_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_COMPONENT_LIB_DESCRIPTION "Vestrel barcode decoding library
The shared library behind Vestrel's decoding, with a small C API: QR Code, Data Matrix, PDF417
and 1-D symbols in picture files, in memory or in raw pixels.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libvestrel-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEV_DEPENDS lib)
set(CPACK_COMPONENT_DEV_DESCRIPTION "Vestrel barcode decoding library (development files)
The C header, the pkg-config file vestrel.pc and the CMake package (find_package(Vestrel)).")
set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-vestrel)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_COMPONENT_PYTHON_DEPENDS lib)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS python3)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-numpy, python3-pil, python3-distributed")
set(CPACK_COMPONENT_PYTHON_DESCRIPTION "Vestrel barcode decoding for Python
The module vestrel: vestrel.read() on a path, bytes, a NumPy array or a PIL image.")
include(CPack)
