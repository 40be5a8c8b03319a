# Installation rules and the Debian package of the suite.
#   cmake --install BUILD --prefix STAGE     programs, data, menu entries
#   cmake --build BUILD --target paquet_deb  corvel_<version>_<arch>.deb
# Programs and alvoctl go to lib/corvel/bin (started by name from there),
# the data to share/corvel, and bin/alvo lays out the user's installation
# at the first start and runs the launcher in it. Tests and benchmarks are
# never installed.
set(CORVEL_PAQUET_VERSION "${PROJECT_VERSION}-1")
set(CORVEL_DOSSIER_PROGRAMMES lib/corvel/bin)

set(CORVEL_PROGRAMMES_PAQUET)
foreach(programme alvo_exe centrale Alvo updater alvoctl chartsrv repetiteurs AlvoGrib Vevizode)
  if(TARGET ${programme})
    install(TARGETS ${programme} RUNTIME DESTINATION ${CORVEL_DOSSIER_PROGRAMMES})
    list(APPEND CORVEL_PROGRAMMES_PAQUET ${programme})
  endif()
endforeach()

# Installation data; the table rows (bd/*.csv) are built into tables at layout.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION share/corvel/data)
# The IGN NTF -> RGF93 grid the geodesy definitions refer to.
if(EXISTS ${CORVEL_SHARED_DATA}/geodesy/gr3df97a.txt)
  install(FILES ${CORVEL_SHARED_DATA}/geodesy/gr3df97a.txt DESTINATION share/corvel/data)
endif()
# The layout of an installation (scripts/demo.sh --layout), run by bin/alvo,
# with the scripts it calls.
install(PROGRAMS ${CMAKE_SOURCE_DIR}/scripts/demo.sh DESTINATION share/corvel/scripts)
install(FILES ${CMAKE_SOURCE_DIR}/scripts/make_demo_atlas.py DESTINATION share/corvel/scripts)

configure_file(${CMAKE_SOURCE_DIR}/packaging/alvo.in ${CMAKE_BINARY_DIR}/packaging/alvo @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/alvo DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/corvel-alvo.desktop ${CMAKE_SOURCE_DIR}/packaging/corvel-updater.desktop
        DESTINATION share/applications)
foreach(icone corvel-alvo corvel-updater)
  install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${icone}.svg DESTINATION share/icons/hicolor/scalable/apps)
  foreach(taille 48 128 256)
    install(FILES ${CMAKE_SOURCE_DIR}/packaging/icons/${taille}x${taille}/${icone}.png
            DESTINATION share/icons/hicolor/${taille}x${taille}/apps)
  endforeach()
endforeach()

# Debian documentation: the licences of the code and of the shipped data,
# and the changelog compressed as Debian wants it (no name, no time stamp).
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/corvel)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.Debian @ONLY)
find_program(CORVEL_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
                   COMMAND ${CORVEL_GZIP} -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian)
add_custom_target(corvel_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz DESTINATION share/doc/corvel)
# The starter's manual page, compressed the same way.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/alvo.1.gz
                   COMMAND ${CORVEL_GZIP} -9nc ${CMAKE_SOURCE_DIR}/packaging/alvo.1 > ${CMAKE_BINARY_DIR}/packaging/alvo.1.gz
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/alvo.1)
add_custom_target(corvel_manuel ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/alvo.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/alvo.1.gz DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Corvel <corvel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "navigation suite for a boat (charts, instruments, routes, AIS)")
set(CPACK_PACKAGE_DESCRIPTION "Alvo shows the boat on raster charts with its instruments, routes, marks,\nlogbook and AIS targets, fed by GPS and NMEA instruments on serial ports.\nThe menu entry Alvo lays out the installation of the user and opens the\nlauncher; the entry Mise à jour Alvo checks the update server.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The layout's tools; the libraries come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3, sqlite3")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Only what the rules above install: no test or benchmark program.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)

# `cmake --build BUILD --target paquet_deb`: the programs and documents the
# package holds, built alone (not the tests), then the package.
add_custom_target(paquet_deb COMMAND ${CMAKE_CPACK_COMMAND} -G DEB WORKING_DIRECTORY ${CMAKE_BINARY_DIR} USES_TERMINAL)
add_dependencies(paquet_deb corvel_changelog corvel_manuel ${CORVEL_PROGRAMMES_PAQUET})
