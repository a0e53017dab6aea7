# Installs the build into a fresh temporary prefix and checks that a desktop finds everything there.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DDATADIR=share/kestrim -P CheckInstall.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

foreach(file bin/kestrim bin/kestrim-batch "${DATADIR}/Kestrim.hlp" "${DATADIR}/splash.png" "${DATADIR}/zzzt2.wav"
             share/applications/kestrim.desktop
             share/icons/hicolor/scalable/apps/kestrim.svg)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The installed program runs from its new place without a display.
execute_process(COMMAND "${PREFIX}/bin/kestrim" --version RESULT_VARIABLE result OUTPUT_VARIABLE version)
if(NOT result EQUAL 0 OR NOT version MATCHES "^kestrim ")
  message(FATAL_ERROR "the installed kestrim --version gave ${result}: ${version}")
endif()

execute_process(COMMAND desktop-file-validate "${PREFIX}/share/applications/kestrim.desktop"
                RESULT_VARIABLE result OUTPUT_VARIABLE problems ERROR_VARIABLE problems)
if(NOT result EQUAL 0 OR NOT problems STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${result} ${problems}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
