# What "cmake --install" puts under the prefix, laid out as Debian lays out a desktop program:
#   bin/tarvenza, bin/lumarex                 the programs, which find the libraries through a
#                                             run path relative to themselves
#   lib/<triplet>/tarvenza/lib*.so            the suite's own libraries (no other program uses them)
#   share/tarvenza/                           parameter files, report layouts, export templates,
#                                             the help database with its images
#   share/applications, share/metainfo,       the menu entries, the software centre's description
#   share/icons/hicolor                       and the icons
#   share/doc/tarvenza, share/man/man1         copyright, change list and the manual pages
# The programs find their data and libraries relative to themselves (platform/ui/ProgramFolders.h):
# the build folder keeps everything beside the programs, as before.

set(tarv_programs tarvenza lumarex)
set(tarv_libraries pelmora ranvold quembra)
if(TARGET dorvani)
  list(APPEND tarv_libraries dorvani)
endif()

set_target_properties(${tarv_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${TARV_INSTALL_LIBRARIES_FROM_BIN}")
install(TARGETS ${tarv_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The libraries find one another beside themselves ($ORIGIN, the default install run path).
install(TARGETS ${tarv_libraries} LIBRARY DESTINATION ${TARV_INSTALL_LIBRARIES_DIR})

# The shipped data as the build copies it beside the programs: data/ and what the build makes
# (the engine's encrypted parameter files, the help database).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${TARV_INSTALL_DATA_DIR}
  PATTERN README.md EXCLUDE PATTERN .gitkeep EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/bin/Param/QELBland.dat ${CMAKE_BINARY_DIR}/bin/Param/QELFiamt.dat
  DESTINATION ${TARV_INSTALL_DATA_DIR}/Param)
install(FILES ${LUMAREX_LMX_FOLDER}/lumarex.lmx DESTINATION ${TARV_INSTALL_DATA_DIR}/lmx)
install(DIRECTORY ${LUMAREX_LMX_FOLDER}/Images DESTINATION ${TARV_INSTALL_DATA_DIR}/lmx)

# Menu entries, software-centre descriptions and icons. The PNG icons are rendered from the SVG
# ("gdk-pixbuf-thumbnailer -s <size> <svg> <png>"); render them again when the SVG changes.
set(tarv_packaging ${CMAKE_SOURCE_DIR}/packaging)
set(tarv_desktop_ids at.orvelle.Tarvenza at.orvelle.Lumarex)
set(tarv_icon_sizes 16 22 24 32 48 64 128 256)
foreach(id ${tarv_desktop_ids})
  install(FILES ${tarv_packaging}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${tarv_packaging}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${tarv_packaging}/icons/${id}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size ${tarv_icon_sizes})
    install(FILES ${tarv_packaging}/icons/${size}x${size}/${id}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()

# The package's papers (packaging/doc): the copyright, the change list and the manual pages,
# compressed as Debian ships them (gzip -9n: no name and no time stamp, so the same text always
# gives the same bytes). The change list's newest entry is this version.
set(tarv_doc ${tarv_packaging}/doc)
file(STRINGS ${tarv_doc}/changelog tarv_changelog_head LIMIT_COUNT 1)
if(NOT tarv_changelog_head MATCHES "^tarvenza \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/doc/changelog: the newest entry is not version ${PROJECT_VERSION}: ${tarv_changelog_head}")
endif()
set(tarv_doc_out ${CMAKE_BINARY_DIR}/packaging-doc)
set(tarv_compressed)
foreach(page tarvenza.1 lumarex.1)
  configure_file(${tarv_doc}/${page}.in ${tarv_doc_out}/${page} @ONLY)
endforeach()
configure_file(${tarv_doc}/changelog ${tarv_doc_out}/changelog COPYONLY)
foreach(file tarvenza.1 lumarex.1 changelog)
  add_custom_command(OUTPUT ${tarv_doc_out}/${file}.gz
    COMMAND gzip -9nkf ${tarv_doc_out}/${file}
    DEPENDS ${tarv_doc_out}/${file}
    VERBATIM)
  list(APPEND tarv_compressed ${tarv_doc_out}/${file}.gz)
endforeach()
add_custom_target(package_doc ALL DEPENDS ${tarv_compressed})
install(FILES ${tarv_doc_out}/tarvenza.1.gz ${tarv_doc_out}/lumarex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${tarv_doc}/copyright ${tarv_doc_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvenza)

# The Debian package: "cpack -G DEB" in the build folder once the programs are built (their
# targets make the data too; Ninja's cpack builds nothing itself). Its dependencies come from the
# libraries the programs and the suite's libraries link (dpkg-shlibdeps), plus what is loaded
# or measured at run time. Only files under /usr: a removal leaves nothing behind, and never
# touches the users' data (their home's data folder and settings).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvenza)
set(CPACK_PACKAGE_VENDOR Orvelle)
set(CPACK_PACKAGE_CONTACT "Orvelle <tarvenza@orvelle.at>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lohnverrechnung für österreichische Dienstgeber")
# The long description as Debian shows it: lines of at most 79 characters, paragraphs apart.
file(READ ${tarv_doc}/description CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Debian ships programs stripped of their debug information.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The suite's own libraries are part of the package, not dependencies.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# Loaded or measured at run time, not linked: the layouts are measured with Liberation Sans in
# Arial's place, and Qt's own dialogs speak German with Qt's translations. libxml2 checks every
# SEPA file against the schema in share/tarvenza/sepa before it is written; the linked library
# would bring it in anyway, it is named so that the package says what the files rest on.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, qt6-translations-l10n, libxml2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hicolor-icon-theme")
include(CPack)
